#include "kalvern/storage/box/VOVizodBoxNet.h"

namespace kalvern::box {

void TKoxQelBoxNetDrive::DoAuth() {
  TCloudStorageIW::DoAuth();
  Authorize(Flow);
}

void TKoxQelBoxNetDrive::LoginResponse(const TStrings& QueryFields) {
  // Box itself sends error=access_denied; a code that comes along is still redeemed.
  const bool denied = !QueryFields.Value("access_denied").empty() || QueryFields.Value("error") == "access_denied";
  if (denied && !Survives(&TKoxQelBoxNetDrive::DoAccessDenied)) return;
  RedeemCode(Flow, QueryFields);
}

}  // namespace kalvern::box
