#pragma once

#include "kalvern/core/auth/Logins.h"
#include "kalvern/social/flickr/VOVizodCustomFlickr.h"

namespace kalvern::flickr {

/// Flickr with its login, which raises no event when it fails.
class TKoxQelFlickr : public TOAuth1Login<TIWQelCustomFlickr> {
 public:
  using TOAuth1Login::TOAuth1Login;

  /// Asks for the right to delete. The browser goes to Flickr even when no request token came.
  void DoAuth() override;
  void LoginResponse(const TStrings& QueryFields) override;

 private:
  void GetAuthToken();
};

}  // namespace kalvern::flickr
