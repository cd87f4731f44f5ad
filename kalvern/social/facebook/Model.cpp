/*
 * Turns the Graph API's JSON objects into the model's structures. Each FromJSON wraps its object
 * in a MemberReader, whose chained calls pair a member's name with the field that takes it, along
 * with a table or a function where the text needs converting. Lists within a post pass through
 * Into, while a profile's picture address and a page's permissions are worked out here from other
 * text.
 */
#include "kalvern/social/facebook/Model.h"

#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/core/wire/Hosts.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/core/wire/WireText.h"

namespace kalvern::facebook {
namespace {

// One entry is enough: FromJSON passes fbFemale as the value for whatever the table does not hold.
constexpr TEnumText<TFaceBookGender> Genders[] = {{fbMale, "male"}};

/// Reads a list that stands inside a post. It is emptied also when it comes without "data".
auto Into(auto& list) {
  // The returned function holds the list by reference, so it must be used while the list still
  // exists, as it is within a single chain of reads.
  return [&list](const TJSONValue& embedded) {
    list.Clear();
    AppendList(list, embedded["data"]);
  };
}

}  // namespace

void TFacebookObject::FromJSON(const TJSONObject& jo) { MemberReader(jo).Read("id", ID).Read("name", Name); }

void TFacebookPicture::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", Caption)
      .Read("link", Link)
      .Read("source", ImageURL)
      .Read("created_time", CreatedTime);
}

void TFacebookAlbum::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", Title)
      .Read("cover_photo", CoverPhotoID)  // an identifier, or an object that has one
      .Read({"cover_photo", "id"}, CoverPhotoID)
      .Read("link", Link)
      .Read("description", Description)
      .Read("created_time", CreatedTime)
      .Read("updated_time", UpdatedTime);
}

void TFacebookProfile::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("name", FullName)
      .Read("first_name", FirstName)
      .Read("last_name", LastName)
      .Read("middle_name", MiddleName)
      .Read("link", Link)
      .Read("id", ID)
      .Read("gender", Gender, Genders, fbFemale)
      .Read("username", UserName)
      .Read("birthday", BirthDay)
      .Read("email", Email)
      .Read("website", Website)
      .Read("relationship_status", RelationShip)
      .Read("timezone", TimeZone, [](std::string_view text) { return text.empty() ? -1 : StrTo<double>(text); })
      .Read("locale", Locale)
      .Read("verified", Verified, IsTrueText)
      .Read("updated_time", UpdatedTime)
      .Read("location", Location)
      .Read("hometown", HomeTown)
      .Read("significant_other", SignificantOther);
  // The address is built and not read, so it has to follow the reading of ID: 42 gives a path of
  // /42/picture on the Graph server. With an empty ID, ImageURL stays as it was.
  if (!ID.empty()) {
    ImageURL = TAddress("http://{}/{}/picture", Trusted(TTextHelpers::ExtractServer(Hosts.Facebook.Graph)), ID).Text();
  }
}

void TFacebookComment::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("message", Text)
      .Read("created_time", CreatedTime)
      .Read("from", User)
      .Keeping()
      .Read("user_likes", UserLikes);
}

void TFacebookFeedItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("message", Text)
      .Read("id", ID)
      .Read("picture", ImageURL)
      .Read("link", Link)
      .Read("name", Summary)
      .Read("caption", Caption)
      .Read("description", Description)
      .Read("created_time", CreatedTime)
      .Read("updated_time", UpdatedTime)
      .Read("story", Story)
      .Read("object_id", ObjectID)
      .With("likes", Into(Likes))
      .With("comments", Into(Comments))
      .With("to", Into(ToUsers))
      .Read("from", User);
}

void TFacebookPage::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("name", Summary)
      .Read("access_token", AccessToken)
      .Read("category", Category)
      .With("perms", [&](const TJSONValue& perms) {
        // The list is taken as JSON text and stripped to comma text: ["ADMINISTER","BASIC_ADMIN"]
        // becomes ADMINISTER,BASIC_ADMIN. An empty list leaves nothing after that, and Permissions
        // then keeps what it held.
        auto names = perms.ToString();
        std::erase_if(names, [](char c) { return IsOneOf(c, "\"[]"); });
        if (!names.empty()) Permissions.SetCommaText(names);
      });
}

}  // namespace kalvern::facebook
