#include "kalvern/palette/VOVizodReg.h"

#include "kalvern/palette/Images.h"
#include "kalvern/palette/Published.h"
#include "kalvern/personal/gcalendar/VOVizodGCalendar.h"
#include "kalvern/personal/gcontacts/VOVizodGContacts.h"
#include "kalvern/personal/gplaces/VOVizodGPlaces.h"
#include "kalvern/personal/gtasks/VOVizodGTasks.h"
#include "kalvern/personal/livecalendar/VOVizodLiveCalendar.h"
#include "kalvern/personal/livecontacts/VOVizodLiveContacts.h"
#include "kalvern/personal/paypal/IWPayPalClient.h"
#include "kalvern/personal/pryv/VOVizodPryv.h"
#include "kalvern/platform/ide/Palette.h"
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "kalvern/social/flickr/VOVizodFlickr.h"
#include "kalvern/social/foursquare/VOVizodFourSquare.h"
#include "kalvern/social/linkedin/VOVizodLinkedIn.h"
#include "kalvern/social/picasa/VOVizodPicasa.h"
#include "kalvern/social/twitter/VOVizodTwitter.h"
#include "kalvern/social/youtube/VOVizodYouTube.h"
#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"
#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"
#include "kalvern/storage/box/VOVizodBoxNet.h"
#include "kalvern/storage/datastore/VOVizodDropBoxDataStore.h"
#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "kalvern/storage/onedrive/VOVizodWinLive.h"

namespace kalvern::palette {

void Register() {
  const std::string page = "Brivek VO Vizod";
  RegisterComponent<TKoxCloudServerController>(page);
  RegisterComponent<facebook::TKoxQelFacebook>(page);
  RegisterComponent<twitter::TKoxQelTwitter>(page);
  RegisterComponent<gcontacts::TKoxQelGContacts>(page);
  RegisterComponent<gcalendar::TKoxQelGCalendar>(page);
  RegisterComponent<livecontacts::TKoxQelLiveContacts>(page);
  RegisterComponent<livecalendar::TKoxQelLiveCalendar>(page);
  RegisterComponent<foursquare::TKoxQelFourSquare>(page);
  RegisterComponent<dropbox::TKoxQelDropBox>(page);
  RegisterComponent<datastore::TKoxQelDropBoxDataStore>(page);
  RegisterComponent<linkedin::TKoxQelLinkedIn>(page);
  RegisterComponent<flickr::TKoxQelFlickr>(page);
  RegisterComponent<box::TKoxQelBoxNetDrive>(page);
  RegisterComponent<picasa::TKoxQelPicasa>(page);
  RegisterComponent<gdrive::TKoxQelGDrive>(page);
  RegisterComponent<onedrive::TKoxQelOneDrive>(page);
  RegisterComponent<bitcasa::TKoxQelBitCasa>(page);
  RegisterComponent<paypal::TKoxPayPalClient>(page);
  RegisterComponent<youtube::TKoxQelYouTube>(page);
  RegisterComponent<pryv::TKoxQelPryv>(page);
  RegisterComponent<gtasks::TKoxQelGTasks>(page);
  RegisterComponent<gplaces::TKoxQelGPlaces>(page);
  RegisterComponent<amazon::TKoxQelAmazonCloudDrive>(page);
  RegisterImages();
  RegisterPublishedProperties();
}

}  // namespace kalvern::palette

void Kalvern_Register() { kalvern::palette::Register(); }
