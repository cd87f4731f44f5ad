#pragma once

#include "kalvern/personal/pryv/VOVizodCustomPryv.h"

namespace kalvern::pryv {

/// Pryv with its login, the service's own access request.
class TKoxQelPryv : public TIWQelCustomPryv {
 public:
  using TIWQelCustomPryv::TIWQelCustomPryv;

  /// Sends the browser to the access page that the service names, or nowhere when it names none. The browser comes
  /// back to App.CallBackURL, which must have a query: the routing key is appended to it.
  void DoAuth() override;
  /// A callback without a token or a valid user name is a refusal, which raises no event.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::pryv
