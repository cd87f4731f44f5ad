#include "kalvern/storage/datastore/VOVizodDropBoxDataStore.h"

namespace kalvern::datastore {

constexpr TOAuth2Flow LoginFlow{
    .Callback = "{app}/?",
    .Consent = {&Hosts.Dropbox.Web,
                "/1/oauth2/authorize?client_id={key}&response_type=code&redirect_uri={%callback}&state={state}"},
    .Exchange = {&Hosts.Dropbox.Api,
                 "/1/oauth2/token?grant_type=authorization_code&code={code}&redirect_uri={callback}&client_id={key}"
                 "&client_secret={secret}"},
    .KeepsCode = true,
    .ReportsRefusal = true,
};

}  // namespace kalvern::datastore
