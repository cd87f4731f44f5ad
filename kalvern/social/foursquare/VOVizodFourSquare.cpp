#include "kalvern/social/foursquare/VOVizodFourSquare.h"

namespace kalvern::foursquare {

constexpr TOAuth2Flow LoginFlow{
    .Callback = "{app}/?clientid={state}",
    .Consent = {&Hosts.Foursquare.Web, "/oauth2/authorize?client_id={key}&redirect_uri={%callback}&response_type=code"},
    .Exchange = {.Host = &Hosts.Foursquare.Web,
                 .Resource = "/oauth2/access_token?client_id={key}&client_secret={secret}"
                             "&grant_type=authorization_code&redirect_uri={callback}&code={code}",
                 .IsGet = true},
    .KeepsCode = true,
};

}  // namespace kalvern::foursquare
