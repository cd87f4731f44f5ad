#include "kalvern/storage/box/VOVizodBoxNet.h"

namespace kalvern::box {

void TKoxQelBoxNetDrive::DoAuth() {
  TCloudStorageIW::DoAuth();
  Authorize(Flow);
}

void TKoxQelBoxNetDrive::LoginResponse(const TStrings& QueryFields) {
  if (!QueryFields.Value("access_denied").empty() && !Survives(&TKoxQelBoxNetDrive::DoAccessDenied)) return;
  RedeemCode(Flow, QueryFields);
}

}  // namespace kalvern::box
