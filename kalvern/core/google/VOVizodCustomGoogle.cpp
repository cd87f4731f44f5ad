#include "kalvern/core/google/VOVizodCustomGoogle.h"

namespace kalvern {

TVOVizodCustomGoogle::TVOVizodCustomGoogle(TComponent* AOwner) : TGoogleAccount(AOwner) {
  Scopes = {GoogleScope("userinfo.profile"), GoogleScope("userinfo.email"), GoogleScope("gmail.send")};
  SetLoopbackCallback(8888, "/");
}

bool TVOVizodCustomGoogle::TestTokens() {
  return !SendGetInFileBlocks(GoogleAPI("/calendar/v3/users/me/settings?access_token={}", FToken_Access))
              .Result()["kind"]
              .Text()
              .empty();
}

}  // namespace kalvern
