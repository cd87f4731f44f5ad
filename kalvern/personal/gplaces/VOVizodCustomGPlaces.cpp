#include "kalvern/personal/gplaces/VOVizodCustomGPlaces.h"

#include "kalvern/core/transport/ErrorMarker.h"
#include "kalvern/core/transport/Masking.h"
#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::gplaces {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Maps, "/maps/api/place/"};

std::string ErrorOf(const TJSONObject& jo) {
  const auto &message = jo["error_message"].Text(), &status = jo["status"].Text();
  return !message.empty()                             ? MaskCredentials(message)
         : status == "OK" || status == "ZERO_RESULTS" ? ""
                                                      : MaskCredentials(status);
}

/// Google refuses with the HTTP status 200 and says so in the object.
constexpr TErrorMarker Errors{[](const TJSONObject& object) { return !ErrorOf(object).empty(); }};

}  // namespace

bool TIWQelCustomGPlaces::SearchByText(const std::string& ADescription, const std::string& AType) {
  return Search(APIBase("textsearch/json?query={}&key={}", Encoded(ADescription), App.Key())
                    .AddIf(!AType.empty(), "&type={}", Encoded(AType)));
}

bool TIWQelCustomGPlaces::SearchNearby(double ALong, double ALat, const std::string& AType) {
  return Search(
      APIBase("nearbysearch/json?location={},{}&radius=500&types={}&key={}", ALat, ALong, Encoded(AType), App.Key()));
}

bool TIWQelCustomGPlaces::Search(const TAddress& address) {
  Items.Clear();
  FNextPageToken.clear();  // or a failed search would go on with the pages of the one before
  const auto answer = Get(address);
  const auto page = Errors.LenientResult(answer);
  if (const auto object = answer.Json(); object.IsObject()) {
    LastError = ErrorOf(object);
    // The result is true exactly when LastError is empty, so a refusal that does not say why gives the status.
    if (LastError.empty() && !page.IsObject()) LastError = "HTTP " + std::to_string(answer.Status);
  }
  ReadPage(page);
  return page.IsObject();
}

void TIWQelCustomGPlaces::GetNextPlacesPage() {
  const auto answer = Get(APIBase("nearbysearch/json?pagetoken={}&key={}", FNextPageToken, App.Key()));
  const auto page = Errors.LenientResult(answer);
  if (answer.Json().IsObject()) ReadPage(page);
  Told(answer, page.IsObject());
}

bool TIWQelCustomGPlaces::Told(const TAnswer& answer, bool read) {
  if (read) {
    Succeeded();
    return true;
  }
  const auto object = answer.Json();
  return Failed(answer, {object["status"].Text(), object["error_message"].Text()});
}

void TIWQelCustomGPlaces::ReadPage(const TJSONObject& page) {
  FNextPageToken = page["next_page_token"].Text();
  AppendList(Items, page["results"]);
}

std::string TIWQelCustomGPlaces::Autocomplete(const std::string& search) {
  const auto answer = Get(APIBase("queryautocomplete/json?input={}&key={}", Encoded(search), App.Key()));
  const auto completions = Errors.LenientResult(answer);
  Told(answer, completions.IsObject());
  return completions["predictions"].At(0)["description"].Text();
}

TGPlacesItem& TGPlacesItem::GetDetails(TGPlacesItem& PlaceItem) const {
  auto* places = FindOwner<TIWQelCustomGPlaces>();
  if (!places) return PlaceItem;
  const auto answer = places->Get(APIBase("details/json?placeid={}&key={}", PlaceItem.PlaceId, places->App.Key()));
  const auto details = Errors.LenientResult(answer);
  if (!places->Told(answer, details["result"].IsObject())) return PlaceItem;
  MemberReader(details)
      .Read("result", PlaceItem.Address)
      .In("result")
      .Read("international_phone_number", PlaceItem.Phone)
      .Read("website", PlaceItem.Website);
  return PlaceItem;
}

}  // namespace kalvern::gplaces
