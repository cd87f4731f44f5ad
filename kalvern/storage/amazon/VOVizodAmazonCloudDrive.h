#pragma once

#include "kalvern/storage/amazon/VOVizodCustomAmazonCloudDrive.h"

namespace kalvern::amazon {

/// The Amazon Cloud Drive with its login, which returns to the configured App.CallBackURL. A refusal raises no event.
class TKoxQelAmazonCloudDrive : public TIWQelCustomAmazonCloudDrive {
 public:
  using TIWQelCustomAmazonCloudDrive::TIWQelCustomAmazonCloudDrive;

  void DoAuth() override;
  /// Does nothing while App.CallBackURL is empty.
  void LoginResponse(const TStrings& QueryFields) override;
};

}  // namespace kalvern::amazon
