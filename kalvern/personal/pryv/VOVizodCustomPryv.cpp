/*
 * Sends requests to the Pryv host that carries the user's name and reads the answers into Streams,
 * Events or the caller's object. Requests that read put the token in the query, while those that
 * change something put it in an Authorization header. SetExtraData supplies the name and UserHost
 * builds the address from it, so a name must be set before a request to that host. For events,
 * ReadEvent also completes the attachment address, which Download later uses as it stands.
 */
#include "kalvern/personal/pryv/VOVizodCustomPryv.h"

#include <algorithm>

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::pryv {
namespace {

// Accepts 1 to 63 alphanumeric characters and inner hyphens, so a name put before the domain
// cannot bring a dot, a slash or a port into the address: "ann-1" passes, "ann." and "-ann" do
// not.
bool IsDNSLabel(std::string_view text) {
  return !text.empty() && text.size() <= 63 && !text.starts_with('-') && !text.ends_with('-') &&
         std::ranges::all_of(text, [](char c) { return IsAlphanumeric(c) || c == '-'; });
}

/// The event's attachment address; nullptr for a class that has none.
template <class TEvent>
auto* AttachmentURL(TEvent* event) {
  // Download passes a const event and ReadEvent a mutable one; the address comes back with the
  // same constness, so only ReadEvent can write through it.
  constexpr bool Constant = std::is_const_v<TEvent>;
  auto* file = dynamic_cast<std::conditional_t<Constant, const TPryvFile, TPryvFile>*>(event);
  auto* picture = dynamic_cast<std::conditional_t<Constant, const TPryvPicture, TPryvPicture>*>(event);
  // A null event fails both casts and gives nullptr as well.
  return file ? &file->FileURL : picture ? &picture->ImageURL : nullptr;
}

/// Pryv names each error by its "id": {"error":{"id":"invalid-access-token","message":"Cannot find access from
/// token."}} (its API reference, Errors).
TServiceWords PryvWords(const TAnswer& answer) {
  const auto body = answer.Json();
  const auto& error = body["error"];
  // An answer whose body has no error id falls back to the words shared by other services.
  return error["id"] ? TServiceWords{error["id"].Text(), error["message"].Text()} : CommonWords(answer);
}

}  // namespace

TIWQelCustomPryv::TIWQelCustomPryv(TComponent* AOwner) : TCloudBaseIW(AOwner) {
  // The path has a query already, because TKoxQelPryv::DoAuth accepts no callback address without
  // a '?'.
  SetLoopbackCallback(8888, "/?pryv");
  SetService("Pryv", Hosts.Pryv.DeveloperPage);
  // Pryv's errors take the defaults of TTokenRefusals: 401 "invalid-access-token" refuses; 5xx keeps the tokens.
  TokenRefusals.Words = PryvWords;
}

// A text that is refused also clears the earlier name, so SignedIn turns false instead of requests
// going on under the old user.
void TIWQelCustomPryv::SetExtraData(const std::string& Value) { FUserName = IsDNSLabel(Value) ? Value : ""; }

/// What stands before the domain in an address on the user's host.
std::string TIWQelCustomPryv::UserPrefix() const {
  // Ends in a dot, so that a domain, or an attachment address that starts with one, can follow
  // directly.
  return std::string(TURLParts(Hosts.Pryv.Domain).Scheme) + "://" + FUserName + '.';
}

TAddress TIWQelCustomPryv::UserHost() const {
  return WholeAddress(UserPrefix().append(TURLParts(Hosts.Pryv.Domain).Authority));
}

bool TIWQelCustomPryv::TestTokens() {
  // Without a token or a name the && stops before an address is built, and the result is false.
  return SignedIn() && SendGet(UserHost().Add("/profile/public?auth={}", FToken_Access)).CleanedUp().Result();
}

void TIWQelCustomPryv::GetStreams() {
  if (!SignedIn()) return;
  // Cleared only after the sign-in test: a call while signed out keeps the earlier streams, and a
  // failed request leaves none.
  Streams.Clear();
  const auto answer = SendGet(UserHost().Add("/streams?auth={}", FToken_Access));
  Reported(answer, ReadList(Streams, answer.Result()["streams"]));
}

void TIWQelCustomPryv::GetEvents(int MaxResults, int Page, bool SortAscending) {
  // The empty dates are day 0, which GetEventsInt takes as an open end, so neither time bound is
  // sent.
  GetEventsInt({}, {}, {}, {}, MaxResults, Page, SortAscending);
}

void TIWQelCustomPryv::GetEvents(TDateTime FromTime, TDateTime ToTime, int MaxResults, int Page, bool SortAscending) {
  GetEventsInt({}, {}, FromTime, ToTime, MaxResults, Page, SortAscending);
}

void TIWQelCustomPryv::GetEvents(const TStringArray& StreamIDs, const TStringArray& Tags, int MaxResults, int Page,
                                 bool SortAscending) {
  GetEventsInt(StreamIDs, Tags, {}, {}, MaxResults, Page, SortAscending);
}

void TIWQelCustomPryv::GetEventsInt(const TStringArray& StreamIDs, const TStringArray& Tags, TDateTime FromTime,
                                    TDateTime ToTime, int MaxResults, int Page, bool SortAscending) {
  if (!SignedIn()) return;
  auto address = UserHost().Add("/events?auth={}", FToken_Access);
  // Each entry becomes a parameter of its own: the streams a and b give
  // "&streams[]=a&streams[]=b".
  for (const auto& stream : StreamIDs) address.Add("&streams[]={}", stream);
  for (const auto& tag : Tags) address.Add("&tags[]={}", tag);
  if (FromTime) address.Add("&fromTime={}", DateTimeToMSec(FromTime));
  if (ToTime) address.Add("&toTime={}", DateTimeToMSec(ToTime));
  // Pages turn into a count of events to skip: MaxResults 20 and Page 2 give limit=20 and skip=40.
  // The product is taken in 64 bits, as 100000 times 30000 would overflow an int. With MaxResults
  // 0 the skip is 0 for any page.
  address.AddIf(MaxResults > 0, "&limit={}", MaxResults)
      .AddIf(Page > 0, "&skip={}", std::int64_t{MaxResults} * Page)
      .AddIf(SortAscending, "&sortAscending=true");
  Events.Clear();
  const auto answer = SendGet(address);
  const auto result = answer.Result();
  for (const auto& jo : result["events"].Elements()) {
    // The type is read first because it decides the class of the new item, which ReadEvent then
    // fills in place. Entries that are not objects are passed over, so Events can hold fewer items
    // than the array.
    if (jo.IsObject()) ReadEvent(jo, Events.Add(CreateEvent(jo["type"].Text())));
  }
  // An empty array still counts as an answer, so a span without events is no error.
  Reported(answer, result["events"].IsArray());
}

void TIWQelCustomPryv::ReadBack(const TAnswer& answer, TPryvStreamItem& stream) {
  const auto result = answer.Result();
  MemberReader(result).Read("stream", stream);
  Reported(answer, result["stream"].IsObject());
}

void TIWQelCustomPryv::ReadBack(const TAnswer& answer, TPryvObject& event) {
  const auto result = answer.Result();
  ReadEvent(result["event"], event);
  Reported(answer, result["event"].IsObject());
}

void TIWQelCustomPryv::ReadEvent(const TJSONObject& jo, TPryvObject& event) const {
  // Returning before FromJSON is what leaves the caller's event unchanged when the answer holds no
  // event.
  if (!jo.IsObject()) return;
  event.FromJSON(jo);
  // An answer without attachments leaves the address, which is whole already.
  if (auto* url = AttachmentURL(&event); url && !url->empty() && TURLParts(*url).Scheme.empty())
    url->insert(0, UserPrefix());
}

void TIWQelCustomPryv::AddEvent(TPryvObject& Event) {
  if (!SignedIn()) return;
  // The body is made from Event before ReadBack overwrites it with the service's copy.
  ReadBack(SendPost(UserHost().Add("/events"), JSONHeaders(), Event.ToJSON()), Event);
}

void TIWQelCustomPryv::Upload(TPryvObject& event, const std::string& fileName) {
  if (!SignedIn()) return;
  TMultipart parts;
  parts.Field("message", event.ToUploadJSON().Text(), "application/json").File("source", fileName, "image/jpeg");
  // Sends the Authorization header alone, since JSONHeaders would declare a JSON body and this one
  // is multipart.
  ReadBack(SendFile(UserHost().Add("/events"), {Authorization()}, fileName, hcPostMultiPart, parts), event);
}

void TIWQelCustomPryv::UpdateEvent(TPryvObject& Event) {
  if (!SignedIn()) return;
  // The ID forms the path, so the event must already carry the one that the service knows it by.
  ReadBack(SendPut(UserHost().Add("/events/{}", Event.ID), JSONHeaders(), Event.ToJSON()), Event);
}

void TIWQelCustomPryv::DeleteEvent(const TPryvObject& Event) {
  if (!SignedIn()) return;
  const auto answer = SendDelete(UserHost().Add("/events/{}", Event.ID), {Authorization()});
  ReportedResult(answer);  // the event in the trash, or its deletion
}

void TIWQelCustomPryv::AddStream(TPryvStreamItem& Stream) {
  if (!SignedIn()) return;
  ReadBack(SendPost(UserHost().Add("/streams"), JSONHeaders(), Stream.ToJSON()), Stream);
}

void TIWQelCustomPryv::UpdateStream(TPryvStreamItem& Stream) {
  if (!SignedIn()) return;
  ReadBack(SendPut(UserHost().Add("/streams/{}", Stream.ID), JSONHeaders(), Stream.ToJSON()), Stream);
}

void TIWQelCustomPryv::DeleteStream(const TPryvStreamItem& Stream) {
  if (!SignedIn()) return;
  const auto address = UserHost().Add("/streams/{}", Stream.ID);
  // Into the trash, and out of it; what did not reach the trash cannot leave it.
  for (int step = 0; step < 2; ++step) {
    const auto answer = SendDelete(address, {Authorization()});
    // Stopping here keeps the error of the first request in LastError, which the second would
    // replace. When only the second fails, the stream stays in the trash.
    if (!ReportedResult(answer)) return;
  }
}

bool TIWQelCustomPryv::Download(const TPryvObject* Event, const std::string& TargetFile) {
  const auto* url = AttachmentURL(Event);
  // Passes no token and needs no sign-in, so the address alone must be enough to fetch the file.
  return url && DownloadFile(WholeAddress(*url), {}, TargetFile);
}

}  // namespace kalvern::pryv
