/*
 * Runs the Pryv login in two halves: DoAuth requests an access page and sends the browser to it,
 * and LoginResponse takes the token and the user name from the callback's query.
 */
#include "kalvern/personal/pryv/VOVizodPryv.h"

namespace kalvern::pryv {
namespace {

constexpr TEndpoint Registration{Hosts.Pryv.Registration};

}  // namespace

void TKoxQelPryv::DoAuth() {
  // Pryv appends "&state=" to the address, which without a query would reach no callback.
  if (App.CallBackURL.find('?') == std::string::npos)
    throw Exception("App.CallBackURL needs a query, such as \"?pryv\", for Pryv to add \"&state=\" to");
  // Comes after the check of the callback address, so that an unusable one throws before the login
  // starts.
  TCloudBaseIW::DoAuth();
  const TJSONText request(
      "{\r"
      "\"requestingAppId\": \"{}\",\r"
      "\"requestedPermissions\": [\r"
      "  {\r"
      "    \"streamId\": \"*\",\r"
      "    \"level\": \"manage\"\r"
      "  }\r"
      "],\r"
      "\"languageCode\": \"en\",\r"
      "\"returnURL\": \"{}&state={}\"\r"
      "}",
      App.Key(), App.CallBackURL, FGUID);
  const auto access = SendPost(Registration("/access"), {JSONContent()}, request).StrictResult();
  if (const auto& page = access["url"].Text(); !page.empty()) GoToRelayed(WholeAddress(page));
}

void TKoxQelPryv::LoginResponse(const TStrings& QueryFields) {
  FToken_Access = QueryFields.Value("prYvtoken");
  // Must precede the SignedIn test, which then refuses an invalid name because SetExtraData has
  // blanked it.
  SetExtraData(QueryFields.Value("prYvusername"));
  if (SignedIn() && SpendRoutingKey(*this)) return DoReceivedAccessToken();
  // Clears both, so a refused callback also ends an earlier sign-in.
  FToken_Access.clear();
  FUserName.clear();
}

}  // namespace kalvern::pryv
