/*
 * Turns Flickr's JSON objects into the records of the model and copies records onto one another.
 * Each reader takes the members by the names that the answer uses, and a photo has three free
 * functions in place of one FromJSON. No request is made here: the code that asks Flickr passes
 * the objects in.
 */
#include "kalvern/social/flickr/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::flickr {

void TFlickrSize::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("label", Size)
      .Read("url", URL)
      .Read("source", DownloadURL)
      .Read("width", Width)
      .Read("height", Height);
}

void TFlickrTag::FromJSON(const TJSONObject& jo) {
  // Flickr puts the text of an element into _content, beside its attributes, so that is where the
  // tag itself is found.
  MemberReader(jo).Read("id", ID).Read("author", Author).Read("_content", Value);
}

void TFlickrComment::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("author", Author)
      .Read("authorname", AuthorName)
      .Read("date_create", DateCreate)
      .Read("_content", Value);
}

void ReadStreamPhoto(TFlickrPhoto& Photo, const TJSONObject& jo) {
  // A stream entry has the four members of a set entry and the owner besides.
  ReadSetPhoto(Photo, jo);
  MemberReader(jo).Read("owner", Photo.Owner);
}

void ReadSetPhoto(TFlickrPhoto& Photo, const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", Photo.ID)
      .Read("secret", Photo.Secret)
      .Read("server", Photo.Server)
      .Read("title", Photo.Title);
}

void ReadGalleryPhoto(TFlickrPhoto& Photo, const TJSONObject& jo) {
  // Title and Server are not touched, so in a new photo they stay empty.
  MemberReader(jo).Read("id", Photo.ID).Read("owner", Photo.Owner).Read("secret", Photo.Secret);
}

TFlickrSize* TFlickrPhoto::FindSizeByLabel(std::string_view ASizeLabel) {
  const int index = Sizes.IndexWhere([&](const TFlickrSize& size) { return SameText(size.Size, ASizeLabel); });
  // The pointer leads into Sizes and must not be used once GetSizes has emptied that list.
  return index < 0 ? nullptr : &Sizes[index];
}

// Title, Description, Server, the position and Tag keep the values the target had before.
void TFlickrPhoto::Assign(const TFlickrPhoto& Source) {
  std::tie(ID, Owner, Secret) = std::tie(Source.ID, Source.Owner, Source.Secret);
  Sizes.Assign(Source.Sizes);
  Tags.Assign(Source.Tags);
  Comments.Assign(Source.Comments);
}

// The title of a set is an object with its text in _content, whereas ReadSetPhoto finds a photo's
// title as plain text.
void TFlickrSet::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("secret", Secret)
      .Read("server", Server)
      .Read("primary", Primary)
      .Read({"title", "_content"}, Title)
      .Read({"description", "_content"}, Description);
}

void TFlickrSet::Assign(const TFlickrSet& Source) {
  // Each std::tie makes a tuple of references, so one assignment copies field by field. Fields are
  // paired by position: both lists must name the same ones in the same order.
  std::tie(ID, Primary, Secret, Server, Title, Description) =
      std::tie(Source.ID, Source.Primary, Source.Secret, Source.Server, Source.Title, Source.Description);
  Photos.Assign(Source.Photos);
  Comments.Assign(Source.Comments);
}

void TFlickrGallery::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Read("id", ID)
      .Read("url", URL)
      .Read("owner", Owner)
      .Read("date_create", DateCreate)
      .Read({"title", "_content"}, Title)
      .Read({"description", "_content"}, Description);
}

void TFlickrGallery::Assign(const TFlickrGallery& Source) {
  std::tie(ID, URL, Owner, DateCreate, Title, Description) =
      std::tie(Source.ID, Source.URL, Source.Owner, Source.DateCreate, Source.Title, Source.Description);
}

}  // namespace kalvern::flickr
