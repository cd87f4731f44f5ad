#include "kalvern/personal/pryv/Model.h"

#include <cmath>

#include "kalvern/core/wire/Hosts.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/system/Http.h"

namespace kalvern::pryv {
namespace {

TDateTime WholeSeconds(std::string_view text) { return TDateTime::FromUnix(std::trunc(StrTo<double>(text))); }

/// `number`, with all the digits that it was read with while it is unchanged.
TWireValue Coordinate(double number, const TJSONValue& asRead) {
  return asRead.IsNumber() && TryStrTo<double>(asRead.Text()) == number ? Trusted(asRead.Text()) : TWireValue(number);
}

/// The first attachment: of an array, or of an object that keys them by name, as the older answers do.
const TJSONObject& FirstAttachment(const TJSONValue& attachments) {
  const auto members = attachments.Members();
  if (attachments.IsObject()) return members.empty() ? attachments.At(0) : members.front().Value;  // At: absent
  return attachments.AsArray().At(0);
}

void ReadAttachment(const TJSONObject& jo, const TPryvObject& event, std::string& url, std::string& fileName) {
  if (!jo["attachments"]) return;
  const auto& first = FirstAttachment(jo["attachments"]).AsObject();
  const TAddress address("{}/events/{}/{}?readToken={}", Trusted(TURLParts(Hosts.Pryv.Domain).Authority), event.ID,
                         first["id"].Text(), first["readToken"].Text());
  url = first["id"].Text().empty() ? "" : address.Text();
  fileName = first["fileName"].Text();
}

TJSONText TypeMember(std::string_view type) { return TJSONText("\"type\": \"{}\",\r", type); }

}  // namespace

void TPryvObject::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Keeping()
      .Read("id", ID)
      .Read("description", Description)
      .Read("streamId", StreamID)
      .Read("time", DateTime, WholeSeconds)
      .Read("created", Created, WholeSeconds)
      .Read("modified", Updated, WholeSeconds)
      .Read("tags", Tags);
  if (jo["time"].IsNumber()) FTimeAsRead = jo["time"];
  FHadTags = Tags.Count() > 0;
}

TJSONText TPryvObject::ToJSON() const { return Enclosed(TimeAndTags(), TypeAndContent()); }

TJSONText TPryvObject::ToUploadJSON() const { return Enclosed(TypeAndContent(), TimeAndTags()); }

TJSONText TPryvObject::Enclosed(const TJSONText& first, const TJSONText& second) const {
  return TJSONText("{\r\"streamId\": \"{}\",\r{}{}\"description\": \"{}\"\r}", StreamID, first, second, Description);
}

TJSONText TPryvObject::TimeAndTags() const {
  const bool unchanged = FTimeAsRead && WholeSeconds(FTimeAsRead.Text()) == DateTime;
  TJSONText json;
  if (DateTime) json.Add("\"time\": {},\r", unchanged ? Trusted(FTimeAsRead.Text()) : TWireValue(DateTime.Unix()));
  // The service keeps what an update does not mention, so removing the last tag takes an empty array.
  if (Tags.Count() == 0 && !FHadTags) return json;
  return json.Add(R"("tags": [)")
      .AddEach(Tags, ", ", [](TJSONText& to, const std::string& tag) { to.Add(R"("{}")", tag); })
      .Add("],\r");
}

void TPryvText::FromJSON(const TJSONObject& jo) {
  TPryvObject::FromJSON(jo);
  MemberReader(jo).Keeping().Read("content", Content);
  if (!FContentAsRead || !jo["content"].IsAbsent()) FContentAsRead = jo["content"];
}

TJSONText TPryvText::WithContent(std::string_view Type) const {
  auto json = TypeMember(Type);
  if (FContentAsRead && FContentAsRead->Text() == Content)
    return json.AddIf(!FContentAsRead->IsAbsent(), "\"content\": {},\r", Trusted(FContentAsRead->ToString()));
  // A number stays a number when the application changes it.
  if (const auto number = TJSONValue::Parse(Content); FContentAsRead && FContentAsRead->IsNumber() && number.IsNumber())
    return json.Add("\"content\": {},\r", Trusted(number.Text()));
  return json.Add("\"content\": \"{}\",\r", Content);
}

void TPryvPosition::FromJSON(const TJSONObject& jo) {
  TPryvObject::FromJSON(jo);
  MemberReader(jo).Keeping().Strict().In("content").Read("latitude", Latitude).Read("longitude", Longitude);
  if (jo["content"]) FContentAsRead = jo["content"];
}

TJSONText TPryvPosition::TypeAndContent() const {
  auto json = TypeMember("position/wgs84");
  json.Add(R"("content": {"latitude": {}, "longitude": {})", Coordinate(Latitude, FContentAsRead["latitude"]),
           Coordinate(Longitude, FContentAsRead["longitude"]));
  for (const auto& [name, value] : FContentAsRead.Members())
    json.AddIf(name != "latitude" && name != "longitude", R"(, "{}": {})", name, Trusted(value.ToString()));
  return json.Add("},\r");
}

void TPryvPicture::FromJSON(const TJSONObject& jo) {
  TPryvObject::FromJSON(jo);
  ReadAttachment(jo, *this, ImageURL, FileName);
}

TJSONText TPryvPicture::TypeAndContent() const { return TypeMember("picture/attached"); }

void TPryvFile::FromJSON(const TJSONObject& jo) {
  TPryvObject::FromJSON(jo);
  ReadAttachment(jo, *this, FileURL, FileName);
}

TJSONText TPryvFile::TypeAndContent() const { return TypeMember("file/attached"); }

std::unique_ptr<TPryvObject> CreateEvent(std::string_view Type) {
  if (Type == "note/txt") return std::make_unique<TPryvText>();
  if (Type == "picture/attached") return std::make_unique<TPryvPicture>();
  if (Type == "position/wgs84") return std::make_unique<TPryvPosition>();
  if (Type == "file/attached") return std::make_unique<TPryvFile>();
  auto value = std::make_unique<TPryvValue>();
  value->UnitValue = Type;
  return value;
}

TPryvStreamItem* TPryvStreams::FindStreamById(std::string_view ID) {
  for (auto& stream : *this) {
    if (auto* found = stream.ID == ID ? &stream : stream.SubStreams.FindStreamById(ID)) return found;
  }
  return nullptr;
}

void TPryvStreamItem::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Keeping()
      .Read("id", ID)
      .Read("parentId", ParentID)
      .Read("name", Summary)
      .Read("created", Created, WholeSeconds)
      .Read("modified", Updated, WholeSeconds)
      .Read("children", SubStreams);
}

TJSONText TPryvStreamItem::ToJSON() const {
  return TJSONText("{\r\"name\": \"{}\"\r", Summary)
      .AddIf(!ParentID.empty(), ", \"parentId\": \"{}\"\r", ParentID)
      .Add("}");
}

void TPryvStreamItem::Assign(const TPryvStreamItem& Source) {
  ID = Source.ID;
  ParentID = Source.ParentID;
  Summary = Source.Summary;
  Created = Source.Created;
  Updated = Source.Updated;
}

}  // namespace kalvern::pryv
