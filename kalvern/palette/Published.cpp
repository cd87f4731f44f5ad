#include "kalvern/palette/Published.h"

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/core/live/VOVizodLiveIW.h"
#include "kalvern/core/wire/EnumTable.h"
#include "kalvern/personal/paypal/IWPayPalClient.h"
#include "kalvern/platform/ide/Properties.h"
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "kalvern/social/flickr/VOVizodFlickr.h"
#include "kalvern/social/picasa/VOVizodPicasa.h"
#include "kalvern/social/youtube/VOVizodYouTube.h"
#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "kalvern/storage/gdrive/VOVizodGDrive.h"
#include "kalvern/storage/onedrive/VOVizodWinLive.h"

namespace kalvern::palette {
namespace {

// ---- The names of the enumerations, as a form text and the object inspector give them

constexpr TEnumText<TPersistLocation> Locations[] = {
    {plIniFile, "plIniFile"}, {plRegistry, "plRegistry"}, {plDatabase, "plDatabase"}};
constexpr TEnumText<TLogLevel> LogLevels[] = {{llBasic, "llBasic"}, {llDetail, "llDetail"}};
constexpr TEnumText<TCloudLocale> Locales[] = {
    {lcDefault, "lcDefault"}, {lcEnglish, "lcEnglish"}, {lcDutch, "lcDutch"},     {lcGerman, "lcGerman"},
    {lcFrench, "lcFrench"},   {lcSpanish, "lcSpanish"}, {lcItalian, "lcItalian"}, {lcPortuguese, "lcPortuguese"},
    {lcGreek, "lcGreek"},     {lcDanish, "lcDanish"},   {lcRussian, "lcRussian"}, {lcRomanian, "lcRomanian"},
    {lcSwedish, "lcSwedish"}, {lcFinnish, "lcFinnish"}, {lcTurkish, "lcTurkish"}, {lcJapanese, "lcJapanese"}};
constexpr TEnumText<dropbox::TDropBoxLanguage> Languages[] = {
    {dropbox::dlDefault, "dlDefault"}, {dropbox::dlEnglish, "dlEnglish"},       {dropbox::dlGerman, "dlGerman"},
    {dropbox::dlFrench, "dlFrench"},   {dropbox::dlIndonesian, "dlIndonesian"}, {dropbox::dlChinese, "dlChinese"},
    {dropbox::dlItalian, "dlItalian"}, {dropbox::dlJapanese, "dlJapanese"},     {dropbox::dlPolish, "dlPolish"},
    {dropbox::dlRussian, "dlRussian"}, {dropbox::dlPortuguese, "dlPortuguese"}, {dropbox::dlSpanish, "dlSpanish"},
    {dropbox::dlKorean, "dlKorean"}};
constexpr TEnumText<facebook::TFacebookAPIVersion> APIVersions[] = {
    {facebook::av10, "av10"}, {facebook::av21, "av21"}, {facebook::av24, "av24"}};
constexpr TEnumText<paypal::TIWCreditCardType> CardTypes[] = {{paypal::ctVisa, "ctVisa"},
                                                              {paypal::ctMasterCard, "ctMasterCard"},
                                                              {paypal::ctDiscover, "ctDiscover"},
                                                              {paypal::ctAmericanExpress, "ctAmericanExpress"}};
constexpr TEnumText<paypal::TIWCurrency> Currencies[] = {{paypal::crEUR, "crEUR"},
                                                         {paypal::crUSD, "crUSD"},
                                                         {paypal::crAUD, "crAUD"},
                                                         {paypal::crCAD, "crCAD"},
                                                         {paypal::crGBP, "crGBP"}};
constexpr TEnumText<paypal::TIWServerType> ServerTypes[] = {{paypal::stLive, "stLive"},
                                                            {paypal::stSandBox, "stSandBox"}};

// ---- The bases

void Controller(TPublisher& publish, TKoxCloudServerController& c) {
  publish.RunTime("WebApplication", c.WebApplication);
}

void App(TPublisher& publish, TCloudApp& app) {
  publish("Key", app, &TCloudApp::Key, &TCloudApp::SetKey);
  publish("Secret", app, &TCloudApp::Secret, &TCloudApp::SetSecret);
  publish("Name", app.Name);
  publish("CallBackURL", app.CallBackURL);
  publish("CallBackPort", app.CallBackPort);
}

void PersistTokens(TPublisher& publish, TPersistTokens& store) {
  publish("Location", store.Location, Locations);
  publish("Section", store.Section);
  publish("Key", store.Key);
  publish("DataSource", store.DataSource);
}

void Service(TPublisher& publish, TVOVizodBase& c) {
  publish("Agent", c.Agent);
  publish("App", c.App, App);
  publish("PersistTokens", c.PersistTokens, PersistTokens);
  publish("Scopes", c.Scopes);
  publish("Logging", c.Logging);
  publish("LogLevel", c.LogLevel, LogLevels);
  publish.ReadOnly("Version", c.Version());
  publish("OnUploadProgress", c.OnUploadProgress);
  publish("OnDownloadProgress", c.OnDownloadProgress);
  publish("OnReceivedAccessToken", c.OnReceivedAccessToken);
  publish("OnAccessDenied", c.OnAccessDenied);
  publish("OnConnected", c.OnConnected);
}

template <class TClass>
void Routed(TPublisher& publish, TClass& c) {
  publish("ServerController", c, &TClass::ServerController, &TClass::SetServerController);
}

template <class TClass>
void WebBound(TPublisher& publish, TClass& c) {
  Routed(publish, c);
  publish.RunTime("WebApplication", c.WebApplication);
}

void LoginEvents(TPublisher& publish, TLoginEvents& c) {
  publish("OnLoginOK", c.OnLoginOK);
  publish("OnLoginFailed", c.OnLoginFailed);
}

template <class TClass>
void Localized(TPublisher& publish, TClass& c) {
  publish("Locale", c.Locale, Locales);
}

template <class TClass>
void Live(TPublisher& publish, TClass& c) {
  Localized(publish, c);
  publish("StandAloneRedirectURL", c.StandAloneRedirectURL);
}

// ---- The services with properties of their own

void Dropbox(TPublisher& publish, dropbox::TIWQelCustomDropBox& c) {
  using TClass = dropbox::TIWQelCustomDropBox;
  publish("Language", c.Language, Languages);
  publish("FileLimit", c, &TClass::FileLimit, &TClass::SetFileLimit);
}

void Facebook(TPublisher& publish, facebook::TIWQelCustomFacebook& c) {
  using TClass = facebook::TIWQelCustomFacebook;
  publish("APIVersion", c, &TClass::APIVersion, &TClass::SetAPIVersion, APIVersions);
}

template <class TClass>
void Photos(TPublisher& publish, TClass& c) {
  publish("OnBeforeAddPhoto", c.OnBeforeAddPhoto);
  publish("OnAfterAddPhoto", c.OnAfterAddPhoto);
  publish("OnBeforeDownloadPhoto", c.OnBeforeDownloadPhoto);
  publish("OnAfterDownloadPhoto", c.OnAfterDownloadPhoto);
}

void YouTube(TPublisher& publish, youtube::TIWQelCustomYouTube& c) {
  publish("OnBeforeAddVideo", c.OnBeforeAddVideo);
  publish("OnAfterAddVideo", c.OnAfterAddVideo);
}

void Buyer(TPublisher& publish, paypal::TIWPayPalBuyer& buyer) {
  publish("Email", buyer.Email);
  publish("FirstName", buyer.FirstName);
  publish("Name", buyer.Name);
  publish("Street", buyer.Street);
  publish("Zip", buyer.Zip);
  publish("City", buyer.City);
  publish("CountryCode", buyer.CountryCode);
}

void Seller(TPublisher& publish, paypal::TIWPayPalSeller& seller) {
  publish("UserName", seller.UserName);
  publish("Password", seller.Password);
  publish("Signature", seller.Signature);
}

void CreditCard(TPublisher& publish, paypal::TIWPayPalCreditCard& card) {
  publish("Number", card.Number);
  publish("CardType", card.CardType, CardTypes);
  publish("VerificationCode", card.VerificationCode);
  publish("ExpirationMonth", card.ExpirationMonth);
  publish("ExpirationYear", card.ExpirationYear);
}

void OrderLine(TPublisher& publish, paypal::TPayPalTransaction& line) {
  publish("Description", line.Description);
  publish("Price", line.Price);
  publish("Number", line.Number);
  publish("Quantity", line.Quantity);
  publish("Name", line.Name);
  publish("Tag", line.Tag);
}

void Order(TPublisher& publish, paypal::TIWPayPalTransaction& order) {
  publish("Currency", order.Currency, Currencies);
  publish("Shipping", order.Shipping);
  publish("Insurance", order.Insurance);
  publish("Tax", order.Tax);
}

void PayPal(TPublisher& publish, paypal::TKoxPayPalClient& c) {
  publish("Buyer", c.Buyer, Buyer);
  publish("Seller", c.Seller, Seller);
  publish("CreditCard", c.CreditCard, CreditCard).Stored = false;  // a buyer's card must never reach a file
  publish("Transactions", c.Transactions, OrderLine);
  publish("Transaction", c.Transaction, Order);
  publish("ServerType", c.ServerType, ServerTypes);
  publish("OnPayPalPaymentOK", c.OnPayPalPaymentOK);
  publish("OnPayPalCancel", c.OnPayPalCancel);
  publish("OnPayPalFailed", c.OnPayPalFailed);
}

}  // namespace

void RegisterPublishedProperties() {
  RegisterProperties(Controller);
  RegisterProperties(Service);
  RegisterProperties(WebBound<TCloudBaseIW>);
  RegisterProperties(WebBound<TCloudStorageIW>);
  RegisterProperties(Routed<TKoxCustomCloudClient>);
  RegisterProperties(LoginEvents);
  RegisterProperties(Localized<TVOVizodCustomGoogle>);
  RegisterProperties(Localized<gdrive::TIWQelCustomGDrive>);
  RegisterProperties(Live<TCloudLiveIW>);
  RegisterProperties(Live<onedrive::TKoxQelOneDrive>);
  RegisterProperties(Dropbox);
  RegisterProperties(Facebook);
  RegisterProperties(Photos<flickr::TIWQelCustomFlickr>);
  RegisterProperties(Photos<picasa::TIWQelCustomPicasa>);
  RegisterProperties(YouTube);
  RegisterProperties(PayPal);
}

}  // namespace kalvern::palette
