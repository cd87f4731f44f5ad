#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/personal/gplaces/Model.h"

namespace kalvern::gplaces {

/// Searches Google Places. It needs no login and no Connect, only the API key in App.
class TIWQelCustomGPlaces : public TCloudGoogleIW {
 public:
  using TCloudGoogleIW::TCloudGoogleIW;

  TGPlacesItems Items{this};
  /// Why Google refused the latest search that it answered: its message, or else its status.
  std::string LastError;

  /// Each replaces Items by the first page of results. False, with Items empty, when Google refuses; finding nothing
  /// is no refusal. `AType` is a place type such as "cafe".
  bool SearchByText(const std::string& ADescription, const std::string& AType = {});
  /// Within 500 metres. The longitude comes first.
  bool SearchNearby(double ALong, double ALat, const std::string& AType = {});

  bool HasNextPage() const { return !FNextPageToken.empty(); }
  /// Appends the next page to Items. Google's refusal ends the paging; an answer that is no object, such as a
  /// gateway's, leaves the page for another try.
  void GetNextPlacesPage();

  /// Google's first completion of a typed query; empty when it has none or refuses.
  std::string Autocomplete(const std::string& search);

  // GetNextPlacesPage, Autocomplete and TGPlacesItem::GetDetails leave LastError alone, and tell whether Google
  // answered through LastErrorDetail and the base's TVOVizodBase::LastError, which LastError hides.

 private:
  friend class TGPlacesItem;

  TAnswer Get(const TAddress& address) { return SendGet(address, {JSONContent()}); }
  /// Reported, with Google's words in the status and the "error_message" of its answer.
  bool Told(const TAnswer& answer, bool read);
  bool Search(const TAddress& address);
  void ReadPage(const TJSONObject& page);

  std::string FNextPageToken;
};

}  // namespace kalvern::gplaces
