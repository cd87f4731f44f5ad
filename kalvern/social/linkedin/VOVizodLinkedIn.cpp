#include "kalvern/social/linkedin/VOVizodLinkedIn.h"

namespace kalvern::linkedin {

constexpr TOAuth2Flow LoginFlow{
    .Callback = "{app}/",
    .Consent = {&Hosts.LinkedIn.Web,
                "/uas/oauth2/authorization?response_type=code&client_id={key}&scope={scope}&state={state}"
                "&redirect_uri={callback}"},
    .ScopeDelimiter = " ",
    .Exchange = {&Hosts.LinkedIn.Web,
                 "/uas/oauth2/accessToken?grant_type=authorization_code&code={code}&redirect_uri={callback}"
                 "&client_id={key}&client_secret={secret}"},
    .ReportsRefusal = true,
};

}  // namespace kalvern::linkedin
