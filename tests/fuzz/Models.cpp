// The JSON and XML parsers, and the readers that stand at the top of each service's model.
#include "kalvern/core/google/GoogleAccount.h"
#include "kalvern/core/live/VOVizodCustomLive.h"
#include "kalvern/personal/gcalendar/Model.h"
#include "kalvern/personal/gcontacts/Model.h"
#include "kalvern/personal/gplaces/Model.h"
#include "kalvern/personal/gtasks/Model.h"
#include "kalvern/personal/livecalendar/Model.h"
#include "kalvern/personal/livecontacts/Model.h"
#include "kalvern/personal/pryv/Model.h"
#include "kalvern/social/facebook/Model.h"
#include "kalvern/social/flickr/Model.h"
#include "kalvern/social/foursquare/Model.h"
#include "kalvern/social/linkedin/Model.h"
#include "kalvern/social/picasa/Model.h"
#include "kalvern/social/twitter/Model.h"
#include "kalvern/social/youtube/Model.h"
#include "kalvern/storage/amazon/Model.h"
#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"
#include "kalvern/storage/box/Model.h"
#include "kalvern/storage/datastore/Model.h"
#include "kalvern/storage/dropbox/Model.h"
#include "kalvern/storage/gdrive/Model.h"
#include "kalvern/storage/onedrive/Model.h"
#include "tests/fuzz/Fuzz.h"

namespace kalvern {
namespace {

/// Reads twice, since result objects are reused, and writes back where the model can.
template <class TModel>
void Read(const TJSONValue& value) {
  // An Exception from the first read skips the second read and the write. A failed Require is not
  // caught here, since it aborts the process.
  Try([&] {
    TModel model;
    model.FromJSON(value);
    model.FromJSON(value);
    // A model without ToJSON compiles to the two reads alone. For the others, the written text
    // must parse again, and as an object.
    if constexpr (requires { model.ToJSON(); }) Require(TJSONValue::Parse(model.ToJSON().Text()).IsObject());
  });
}

// Each model reads inside its own Try, so a model that rejects the value does not keep it from the
// next.
template <class... TModels>
void ReadEach(const TJSONValue& value) {
  (Read<TModels>(value), ...);
}

void ReadJSON(const TJSONValue& value) {
  // Compares printed text with printed text, not with the input, whose spacing may differ: parsing
  // what was printed must print the same again. It stands outside Try, so an Exception here would
  // end the run.
  Require(TJSONValue::Parse(value.ToString()).ToString() == value.ToString());
  ReadEach<TGoogleProfile, TLiveProfile>(value);
  ReadEach<amazon::TAmazonCloudDriveItem, box::TBoxNetItem, datastore::TDataStore, datastore::TDataStoreRow,
           dropbox::TDropBoxInfo, dropbox::TDropBoxItem, gdrive::TGDriveItem, onedrive::TSkyDriveItem>(value);
  // This item is made by a component's drive and takes a pointer, so it does not fit Read. The
  // temporary component lives until the end of the full expression, which covers the call.
  Try([&] { bitcasa::TKoxQelBitCasa().Drive().Add().FromJSON(&value); });
  ReadEach<facebook::TFacebookAlbum, facebook::TFacebookFeedItem, facebook::TFacebookPage, facebook::TFacebookPicture>(
      value);
  ReadEach<flickr::TFlickrComment, flickr::TFlickrGallery, flickr::TFlickrSet, flickr::TFlickrSize, flickr::TFlickrTag>(
      value);
  ReadEach<foursquare::TFourSquareCheckIn, foursquare::TFourSquareLocation, foursquare::TFourSquareUserProfile,
           foursquare::TFourSquareVenue>(value);
  // Takes two picture sizes besides the value, so it is called directly, and read only once.
  Try([&] { foursquare::TFourSquareTip().FromJSON(value, foursquare::fs36px, foursquare::fs100px); });
  ReadEach<linkedin::TJobResult, linkedin::TLinkedInCompany, linkedin::TLinkedInConnection, linkedin::TLinkedInJob,
           linkedin::TLinkedInProfile>(value);
  ReadEach<picasa::TPicasaAlbum, picasa::TPicasaComment, picasa::TPicasaPhoto, youtube::TYouTubeVideo>(value);
  ReadEach<twitter::TTwitterAppRateLimit, twitter::TTwitterProfile, twitter::TTWitterStatus>(value);
  ReadEach<gcalendar::TGCalendar, gcalendar::TGCalendarItem, gplaces::TGPlacesAddress, gplaces::TGPlacesItem,
           gtasks::TGTaskItem, gtasks::TGTaskListItem>(value);
  ReadEach<livecalendar::TLiveCalendar, livecalendar::TLiveCalendarItem, livecontacts::TLiveContactItem>(value);
  ReadEach<pryv::TPryvFile, pryv::TPryvPicture, pryv::TPryvPosition, pryv::TPryvStreamItem, pryv::TPryvValue>(value);
}

// Without a Try, unlike the JSON readers: an Exception from reading or writing leaves Fuzz. The
// written root must be "entry" even where the element read had another name.
template <class TModel>
void ReadXML(const TXMLElement& entry) {
  TModel model;
  model.FromXML(entry);
  Require(TXMLElement::Parse(model.ToXML().Text()).Name() == "entry");
}

}  // namespace

void Fuzz(const std::string& input) {
  // Both parsers get every input, whatever the other made of it.
  if (const auto value = TJSONValue::Parse(input)) ReadJSON(value);
  if (const auto root = TXMLElement::Parse(input)) {
    // For "<feed><entry/></feed>" the inner element is read, and for a lone "<entry/>" the root
    // itself.
    const auto& entry = root["entry"] ? root["entry"] : root;
    ReadXML<gcontacts::TGContact>(entry);
    ReadXML<gcontacts::TGGroup>(entry);
  }
}

}  // namespace kalvern
