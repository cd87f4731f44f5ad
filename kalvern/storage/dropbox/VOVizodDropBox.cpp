#include "kalvern/storage/dropbox/VOVizodDropBox.h"

#include "kalvern/core/wire/EnumTable.h"

namespace kalvern::dropbox {
namespace {

constexpr TOAuth2Flow Flow{
    .Callback = "{app}/?clientid={state}",
    .Consent =
        {&Hosts.Dropbox.Web,
         "/1/oauth2/authorize?client_id={key}&response_type=code&redirect_uri={%callback}{locale}&state={state}"},
    .Exchange = {&Hosts.Dropbox.Api,
                 "/1/oauth2/token?client_id={key}&client_secret={secret}&redirect_uri={callback}&code={code}"
                 "&grant_type=authorization_code"},
    .KeepsCode = true,
};

constexpr TEnumText<TDropBoxLanguage> Languages[] = {
    {dlEnglish, "en"},  {dlGerman, "de"}, {dlFrench, "fr"},  {dlIndonesian, ""},   {dlChinese, "zh"}, {dlItalian, "it"},
    {dlJapanese, "ja"}, {dlPolish, "pl"}, {dlRussian, "ru"}, {dlPortuguese, "pt"}, {dlSpanish, "es"}, {dlKorean, "ko"}};

}  // namespace

void TKoxQelDropBox::DoAuth() {
  TCloudStorageIW::DoAuth();
  Info = {};  // or what the next read lacks would be the previous user's
  Authorize(Flow, Language == dlDefault ? "" : std::string("&locale=").append(TextOf(Languages, Language)));
}

void TKoxQelDropBox::LoginResponse(const TStrings& QueryFields) {
  if (QueryFields.Value("error").empty()) {
    const auto alive = Lifetime();
    if (QueryFields.Value("code").empty() || RedeemCode(Flow, QueryFields) || alive.expired()) return;
  }
  DoAccessDenied();
}

}  // namespace kalvern::dropbox
