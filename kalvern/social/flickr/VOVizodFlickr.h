#pragma once

#include "kalvern/social/flickr/VOVizodCustomFlickr.h"

namespace kalvern::flickr {

/// Flickr with its login, which raises no event when it fails.
class TKoxQelFlickr : public TIWQelCustomFlickr {
 public:
  using TIWQelCustomFlickr::TIWQelCustomFlickr;

  /// Asks for the right to delete. The browser goes to Flickr even when no request token came.
  void DoAuth() override;
  void LoginResponse(const TStrings& QueryFields) override;

 private:
  void GetAuthToken();
  /// Signs and sends RequestParams. Sets the token and its secret, and gives true, only when the answer has both.
  bool RequestToken(const TAddress& Address, std::string_view SigningSecret, std::string& Token, std::string& Secret);
};

}  // namespace kalvern::flickr
