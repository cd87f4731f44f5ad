// What a browser can bring to the relay page and to each kind of login.
#include "kalvern/personal/gcalendar/VOVizodGCalendar.h"
#include "kalvern/personal/livecalendar/VOVizodLiveCalendar.h"
#include "kalvern/personal/paypal/IWPayPalClient.h"
#include "kalvern/personal/pryv/VOVizodPryv.h"
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "kalvern/social/flickr/VOVizodFlickr.h"
#include "kalvern/social/foursquare/VOVizodFourSquare.h"
#include "kalvern/social/linkedin/VOVizodLinkedIn.h"
#include "kalvern/social/twitter/VOVizodTwitter.h"
#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"
#include "kalvern/storage/box/VOVizodBoxNet.h"
#include "kalvern/storage/datastore/VOVizodDropBoxDataStore.h"
#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "kalvern/storage/onedrive/VOVizodWinLive.h"
#include "tests/fuzz/Fuzz.h"

namespace kalvern {
namespace {

// Gives each component class a controller and an instance of its own, so nothing that one login
// leaves in them reaches the next. The client's ID is set to the same "K" that Fuzz appends as
// "clientid=K".
template <class TComponentClass>
void Route(const TStrings& fields) {
  TKoxCloudServerController controller;
  TComponentClass component;
  component.App.CallBackURL = "https://app.test/";
  component.SetServerController(&controller);
  controller.Clients[0].ID = "K";
  Try([&] { controller.ProcessRequest(fields); });
}

// The fold over the comma operator runs the routes from left to right, in the order of the
// template arguments.
template <class... TComponents>
void RouteToEach(const TStrings& fields) {
  (Route<TComponents>(fields), ...);
}

}  // namespace

void Fuzz(const std::string& input) {
  // The previous input left each host at the made-up address below, so the defaults are put back
  // before the relay target is computed.
  for (auto* host : Hosts.All()) *host = std::string(host->Default());
  const auto target = RelayTarget(input).value_or("https://");
  Require(SameText(target.substr(0, 8), "https://") && target.find_first_of(" \r\n\\") == std::string::npos);

  for (auto* host : Hosts.All()) *host = "nowhere://host";  // every request is made up, and none is sent
  TStringList fields;
  // Decoding comes after the split, so an encoded separator stays inside its field: "q=1%26x" is
  // added as the single field "q=1&x".
  for (const auto& field : FormFields(input)) fields.Add(TTextHelpers::URLDecode(field));
  fields.Add("clientid=K");
  RouteToEach<amazon::TKoxQelAmazonCloudDrive, bitcasa::TKoxQelBitCasa, box::TKoxQelBoxNetDrive,
              datastore::TKoxQelDropBoxDataStore, dropbox::TKoxQelDropBox, gdrive::TKoxQelGDrive,
              onedrive::TKoxQelOneDrive, facebook::TKoxQelFacebook, flickr::TKoxQelFlickr,
              foursquare::TKoxQelFourSquare, linkedin::TKoxQelLinkedIn, twitter::TKoxQelTwitter,
              gcalendar::TKoxQelGCalendar, livecalendar::TKoxQelLiveCalendar, paypal::TKoxPayPalClient,
              pryv::TKoxQelPryv>(fields);
}

}  // namespace kalvern
