#include "kalvern/storage/amazon/VOVizodAmazonCloudDrive.h"

namespace kalvern::amazon {

void TKoxQelAmazonCloudDrive::DoAuth() {
  TCloudStorageIW::DoAuth();
  Authorize(Flow);
}

void TKoxQelAmazonCloudDrive::LoginResponse(const TStrings& QueryFields) {
  if (App.CallBackURL.empty()) return;
  FMetadataUrl = FContentUrl = "";  // they may be another account's
  RedeemCode(Flow, QueryFields);
}

}  // namespace kalvern::amazon
