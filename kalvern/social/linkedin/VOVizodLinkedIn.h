#pragma once

#include "kalvern/social/linkedin/VOVizodCustomLinkedIn.h"

namespace kalvern::linkedin {

/// LinkedIn with its login.
class TKoxQelLinkedIn : public TIWQelCustomLinkedIn {
 public:
  using TIWQelCustomLinkedIn::TIWQelCustomLinkedIn;

  void DoAuth() override;
  /// A code that LinkedIn refuses raises OnAccessDenied; a callback without a code raises nothing.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::linkedin
