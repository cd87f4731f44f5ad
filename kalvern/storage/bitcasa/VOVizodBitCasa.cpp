#include "kalvern/storage/bitcasa/VOVizodBitCasa.h"

namespace kalvern::bitcasa {

constexpr TOAuth2Flow LoginFlow{
    .Callback = {},
    .Consent = {&Hosts.Bitcasa.Api,
                "/v1/oauth2/authorize?client_id={key}&response_type=code&state={state}&redirect_uri={%callback}"},
    .Relayed = false,
    .Exchange = {.Host = &Hosts.Bitcasa.Api,
                 .Resource = "/v1/oauth2/access_token?secret={secret}&code={code}",
                 .IsGet = true},
    .Tokens = [](const TAnswer& answer) -> TJSONValue { return answer.Result()["result"]; },
    .KeepsCode = true,
};

}  // namespace kalvern::bitcasa
