/*
 * Checks the component palette and the form text format through one fixture, which registers the
 * palette and supplies two empty forms under one application and a scratch folder. The first tests
 * compare what the palette offers with fixed tables of names, properties and images. The middle
 * ones write components to text or a file, load them into a form and compare the result. The later
 * ones feed in states and texts that must be refused, checking the exact message and that nothing
 * was left behind. The last sets enumerations by name through their published properties.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "kalvern/palette/VOVizodReg.h"
#include "kalvern/personal/paypal/IWPayPalClient.h"
#include "kalvern/platform/ide/Bitmap.h"
#include "kalvern/platform/ide/FormText.h"
#include "kalvern/platform/ide/Palette.h"
#include "kalvern/platform/ide/Properties.h"
#include "kalvern/social/facebook/VOVizodFacebook.h"
#include "kalvern/storage/dropbox/VOVizodDropBox.h"
#include "kalvern/storage/onedrive/VOVizodWinLive.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {
namespace {

using namespace testing;

class PaletteTest : public Test {
 protected:
  // Runs for each test, since GoogleTest builds a new fixture every time, so registration has to
  // stand being repeated within one process.
  PaletteTest() { palette::Register(); }

  // Declared first because Form and Copy take its address as their owner. Members are destroyed in
  // reverse order, so both forms go before the application does.
  TComponent Application;
  TComponent Form{&Application}, Copy{&Application};
  TScratchFolder Folder;
};

// Gives the top-level names in published order, so App appears once and its parts, such as
// App.Key, do not.
std::string PropertyNames(TComponent& component) {
  TStringList names;
  for (const auto& property : PublishedProperties(component)) names.Add(property.Name);
  return Join(names, " ");
}

TEST_F(PaletteTest, OffersEveryComponentInOrderWithItsProperties) {
  const std::string base =
      "Agent App PersistTokens Scopes Logging LogLevel Version OnUploadProgress OnDownloadProgress "
      "OnReceivedAccessToken OnAccessDenied OnConnected ServerController";
  // The strings build on each other: Facebook's row comes out as base, then WebApplication, then
  // OnLoginOK and OnLoginFailed, then APIVersion. The PayPal row starts from base alone, as that
  // class publishes no WebApplication.
  const auto web = base + " WebApplication", login = web + " OnLoginOK OnLoginFailed", google = login + " Locale";
  const std::string live = " Locale StandAloneRedirectURL";
  const std::string photos = " OnBeforeAddPhoto OnAfterAddPhoto OnBeforeDownloadPhoto OnAfterDownloadPhoto";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"TKoxCloudServerController", "WebApplication"},
      {"TKoxQelFacebook", login + " APIVersion"},
      {"TKoxQelTwitter", login},
      {"TKoxQelGContacts", google},
      {"TKoxQelGCalendar", google},
      {"TKoxQelLiveContacts", login + live},
      {"TKoxQelLiveCalendar", login + live},
      {"TKoxQelFourSquare", web},
      {"TKoxQelDropBox", web + " Language FileLimit"},
      {"TKoxQelDropBoxDataStore", web},
      {"TKoxQelLinkedIn", web},
      {"TKoxQelFlickr", web + photos},
      {"TKoxQelBoxNetDrive", web},
      {"TKoxQelPicasa", google + photos},
      {"TKoxQelGDrive", web + " Locale"},
      {"TKoxQelOneDrive", web + live},
      {"TKoxQelBitCasa", web},
      {"TKoxPayPalClient", base + " Buyer Seller CreditCard Transactions Transaction ServerType OnPayPalPaymentOK "
                                  "OnPayPalCancel OnPayPalFailed"},
      {"TKoxQelYouTube", google + " OnBeforeAddVideo OnAfterAddVideo"},
      {"TKoxQelPryv", web},
      {"TKoxQelGTasks", google},
      {"TKoxQelGPlaces", google},
      {"TKoxQelAmazonCloudDrive", web},
  };

  // The fixture has already registered everything, so a registration that appended again would
  // double the list and fail the comparison below.
  palette::Register();  // a second time
  std::vector<std::pair<std::string, std::string>> offered;
  for (const auto& entry : Palette()) {
    EXPECT_EQ(entry.Page, "Brivek VO Vizod");
    const auto component = entry.Create(&Form);
    EXPECT_EQ(component->Owner(), &Form);
    offered.emplace_back(component->ClassName(), PropertyNames(*component));
  }
  // Compares position as well as content, so a class added to the palette needs its row at the
  // matching place in the table.
  EXPECT_THAT(offered, ElementsAreArray(expected));
}

TEST_F(PaletteTest, EachServiceHasAnImageOfItsOwn) {
  std::set<std::vector<std::uint32_t>> images;
  for (const auto& entry : Palette()) {
    const TBitmap* image = FindBitmap(UpperCase(entry.ClassName));
    // Comparing the two truth values checks both directions: the controller must have no image,
    // and any other class must have one.
    ASSERT_EQ(!image, entry.ClassName == "TKoxCloudServerController") << entry.ClassName;
    if (!image) continue;
    EXPECT_THAT(*image, FieldsAre(24, 24, SizeIs(24 * 24)));
    images.insert(image->Pixels);
  }
  // The table in the previous test has 23 classes, and one of them has no image. The set merges
  // equal pixel data, so two services sharing a picture would leave 21.
  EXPECT_EQ(images.size(), 22);
}

TEST_F(PaletteTest, TheLibraryLoadsNoQt) {
  std::ifstream maps("/proc/self/maps");
  // Linux lists the files mapped into the process here. Requiring libKalvern as well shows that
  // the list was really read and the library is in it; an empty read would otherwise pass the Qt
  // check.
  EXPECT_THAT(std::string(std::istreambuf_iterator(maps), {}), AllOf(HasSubstr("libKalvern"), Not(HasSubstr("libQt"))));
}

TEST_F(PaletteTest, WritesTheConfigurationAndNothingElse) {
  dropbox::TKoxQelDropBox drive(&Form);
  TKoxCloudServerController controller(&Form);
  // Has no name and its class is not on the palette, so the writer is expected to pass over it. A
  // palette class without a name is refused instead, as a later test shows.
  const TDataSource notOnThePalette(&Form);
  drive.Name = "Drive";
  controller.Name = "Controller";
  drive.Agent = "a \"b\"\\\nend";
  drive.App.SetKey("k3y");
  drive.App.SetSecret("s3cret");
  drive.App.CallBackURL = " http://h/?a=b ";
  drive.PersistTokens = {plRegistry, "Zoë", "Software"};
  // One item contains the list separator and the other is empty, so the list survives only if
  // items are quoted and empty ones are kept.
  drive.Scopes = {"a, b", ""};
  drive.Logging = true;
  drive.LogLevel = llDetail;
  drive.SetServerController(&controller);
  drive.Language = dropbox::dlKorean;
  drive.SetFileLimit(7);

  // In this raw string the backslashes are literal, so the line break inside Agent is expected as
  // the two characters \n. Drive also names Controller before the text defines it, which the
  // loader must be able to resolve.
  const std::string text = R"(object Drive: TKoxQelDropBox
  Agent = "a \"b\"\\\nend"
  App.Key = "k3y"
  App.Secret = "s3cret"
  App.Name = ""
  App.CallBackURL = " http://h/?a=b "
  App.CallBackPort = 8888
  PersistTokens.Location = plRegistry
  PersistTokens.Section = "Zoë"
  PersistTokens.Key = "Software"
  Scopes = ["a, b", ""]
  Logging = true
  LogLevel = llDetail
  ServerController = Controller
  Language = dlKorean
  FileLimit = 7
end

object Controller: TKoxCloudServerController
end
)";
  EXPECT_EQ(FormToText(Form), text);

  // Only the real line ends become CRLF; the escaped one in Agent is untouched. Loading must drop
  // the extra carriage returns, or the text written from Copy would differ.
  const auto loaded = TextToForm(ReplaceAll(text, "\n", "\r\n"), Copy);
  EXPECT_EQ(FormToText(Copy), text);
  // Shows that the reference was really connected: the loaded controller lists the loaded drive as
  // its client.
  EXPECT_EQ(dynamic_cast<TKoxCloudServerController&>(*loaded.at(1)).Clients[0].Client(), loaded[0].get());
}

TEST_F(PaletteTest, LoadsOwnSettingsAndReferencesToWhatTheApplicationMade) {
  TComponent server(&Application);
  TKoxCloudServerController controller(&server);
  // Held by pointer so that it can be destroyed while the component referring to it is still
  // alive.
  auto tokens = std::make_unique<TDataSource>(&server);
  server.Name = "Server";
  controller.Name = "Controller";
  tokens->Name = "Tokens";

  // Server belongs to the application and not to the form, so its children are reached by a dotted
  // name. The text also starts with an empty line, is indented and has no final line break, all of
  // which the loader must accept.
  const auto loaded = TextToForm(R"(
    object A: TKoxQelFacebook
      APIVersion = av21
      Scopes = ["email"]
      ServerController = Server.Controller
      PersistTokens.DataSource = Server.Tokens
    end
    object B: TKoxQelOneDrive
      Locale = lcJapanese
      StandAloneRedirectURL = "https://h/back"
    end)",
                                 Form);

  const auto& a = dynamic_cast<facebook::TKoxQelFacebook&>(*loaded.at(0));
  EXPECT_EQ(a.APIVersion(), facebook::av21);
  EXPECT_EQ(a.Scopes, TStringList{"email"});
  EXPECT_EQ(a.ServerController(), &controller);
  EXPECT_EQ(a.PersistTokens.DataSource, tokens.get());
  const auto& b = dynamic_cast<onedrive::TKoxQelOneDrive&>(*loaded.at(1));
  EXPECT_EQ(b.Locale, lcJapanese);
  EXPECT_EQ(b.StandAloneRedirectURL, "https://h/back");
  // The text gives B no Scopes, so it must keep those of a freshly constructed component.
  EXPECT_EQ(b.Scopes, onedrive::TKoxQelOneDrive().Scopes);
  EXPECT_THAT(FormToText(Form), HasSubstr("ServerController = Server.Controller\n"));
  tokens.reset();
  // Destroying the data source must clear the reference, which would otherwise dangle.
  EXPECT_EQ(a.PersistTokens.DataSource, nullptr);
}

TEST_F(PaletteTest, APrivateFileKeepsTheOrderButNeverTheCard) {
  paypal::TKoxPayPalClient shop(&Form);
  shop.Name = "Shop";
  shop.ServerType = paypal::stLive;
  shop.Seller = {"seller", "s3cret", "signed"};
  shop.Buyer = {"e@h", "Ada", "Byron", "1 High St", "N1", "London", "GB"};
  // As doubles, 0.1 + 0.2 gives 0.30000000000000004. The exact comparison after loading fails if
  // the number is written with too few digits.
  shop.Transaction = {paypal::crGBP, 4.5, 1, 0.1 + 0.2};
  shop.Transactions.Add().Price = 19.99;
  shop.Transactions.Add().Quantity = 3;
  shop.CreditCard = {"4111111111111111", paypal::ctVisa, "c0de"};

  // The file exists before saving, so the check for mode 0600, read and write for the owner only,
  // covers replacing a file and not just creating one.
  const auto file = Folder.Write("shop.form", "readable by all");
  SaveForm(file, Form);
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms{0600});
  EXPECT_THAT(Folder.Read("shop.form"), Not(ContainsRegex("CreditCard|4111|c0de")));

  const auto loaded = LoadForm(file, Copy);
  const auto& again = dynamic_cast<paypal::TKoxPayPalClient&>(*loaded.at(0));
  EXPECT_EQ(again.ServerType, paypal::stLive);
  EXPECT_THAT(again.Seller, FieldsAre("seller", "s3cret", "signed"));
  EXPECT_THAT(again.Buyer, FieldsAre("e@h", "Ada", "Byron", "1 High St", "N1", "London", "GB"));
  EXPECT_THAT(again.Transaction, FieldsAre(paypal::crGBP, 4.5, 1, 0.1 + 0.2));
  ASSERT_EQ(again.Transactions.Count(), 2);
  EXPECT_EQ(again.Transactions[0].Price, 19.99);
  EXPECT_EQ(again.Transactions[1].Quantity, 3);
  EXPECT_THAT(FormToText(Form), AllOf(HasSubstr("= stLive\n"), HasSubstr("= crGBP\n")));
}

TEST_F(PaletteTest, WhatCouldNotBeLoadedAgainLeavesTheFileAlone) {
  const auto file = Folder.Write("shop.form", "before");
  // Runs the save again on each call and returns the message. Earlier faults stay in place, so
  // each new one must sit in a property published before the last: Transaction.Tax, then
  // ServerController, then Agent.
  const auto refusal = [&] { return Thrown([&] { SaveForm(file, Form); }); };
  paypal::TKoxPayPalClient shop(&Form);
  // Has a name but no owner, so no path leads to it from the form.
  TKoxCloudServerController stray;
  stray.Name = "Stray";

  EXPECT_EQ(refusal(), "Cannot store a TKoxPayPalClient without a valid name of its own");
  shop.Name = "Shop";
  shop.Transaction.Tax = std::numeric_limits<double>::infinity();
  EXPECT_EQ(refusal(), "Cannot store Shop.Transaction.Tax: the number is not finite");
  shop.SetServerController(&stray);
  EXPECT_EQ(refusal(), "Cannot store Shop.ServerController: the component cannot be found by a name");
  shop.Agent = "\xFF";
  EXPECT_EQ(refusal(), "Cannot store Shop.Agent: the text is not UTF-8");
  EXPECT_EQ(Folder.Read("shop.form"), "before");
  // A refused save must not leave a partly written or temporary file beside the original.
  EXPECT_THAT(Folder.Names(), ElementsAre("shop.form"));
}

TEST_F(PaletteTest, AMalformedTextNamesItsLineAndLeavesNothing) {
  const auto shop = [](const std::string& line) { return "object Shop: TKoxPayPalClient\n\n" + line + "\nend\n"; };
  // Several rows carry s3cret as the rejected input, and the expected messages leave it out: a
  // message names the line, the property and the accepted form, but does not repeat the value. The
  // number 4294967296 is 2 to the power 32, which would wrap to 0 in 32 bits.
  const std::pair<std::string, std::string> cases[] = {
      {"s3cret", R"(Line 1: expected "object Name: Class")"},
      {"\nobject A: TButton\nend", "Line 2: the class TButton is not on the palette"},
      {"\nobject A: TKoxQelPryv\nLogging = true\n", R"(Line 2: the object has no "end")"},
      {shop("") + shop(""), "Line 5: the name Shop is taken"},
      {shop(R"(App.Secret "s3cret==")"), R"(Line 3: expected "Property = value" or "end")"},
      {shop(R"(App.Secret = "s3cret)"), "Line 3: App.Secret: expected a text in double quotes"},
      {shop("App.CallBackPort = 4294967296"), "Line 3: App.CallBackPort: expected a whole number"},
      {shop("Transaction.Tax = 1,5"), "Line 3: Transaction.Tax: expected a number"},
      {shop("ServerType = s3cret"), "Line 3: ServerType: expected one of stLive, stSandBox"},
      {shop("Scopes = [1]"), R"(Line 3: Scopes: expected a list such as ["a", "b"])"},
      {shop("ServerController = Nobody"), "Line 3: ServerController: expected the name of a TKoxCloudServerController"},
      {shop("PersistTokens.DataSource = Shop"), "Line 3: PersistTokens.DataSource: expected the name of a TDataSource"},
      {shop(R"(App.DevURL = "x")"), "Line 3: App.DevURL: TKoxPayPalClient has no such property"},
      {shop("Logging.On = true"), "Line 3: Logging.On: TKoxPayPalClient has no such property"},
      {shop("Transactions.1.Tag = 1"), "Line 3: Transactions.1.Tag: TKoxPayPalClient has no such property"},
      {shop("App = 1"), "Line 3: App: the property takes no value of its own"},
      {shop(R"(CreditCard.Number = "4111")"), "Line 3: CreditCard.Number: the property is not kept in a form"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(Thrown([&] { std::ignore = TextToForm(row.first, Form); }), row.second);
    // The object opened before the bad line must be gone too. This also keeps the rows
    // independent, as most reuse the name Shop and would otherwise find it taken.
    EXPECT_THAT(Form.Components(), IsEmpty());
  }
  const auto file = Folder.Write("bad.form", "end");
  EXPECT_THAT(Thrown([&] { std::ignore = LoadForm(file, Form); }), StartsWith(file + ", line 1: "));
}

// Follows a dotted path one level at a time. For Transaction.Currency it finds Transaction,
// replaces the list with its parts, then finds Currency, which has none, and returns it. A path
// that stops at an object, such as App, throws.
TProperty PropertyAt(TComponent& component, std::string_view path) {
  auto properties = PublishedProperties(component);
  for (const auto name : Pieces(path, '.')) {
    const auto found = std::ranges::find(properties, name, &TProperty::Name);
    if (found == properties.end()) throw Exception("no property " + std::string(path));
    if (!found->Parts) return *found;
    properties = found->Parts();
  }
  throw Exception(std::string(path) + " is an object");
}

// Wraps a check on a concrete class so that rows for different classes fit one table. The
// reference cast throws std::bad_cast if the component is of another class.
template <class TClass>
std::function<bool(TComponent&)> Holds(bool (*check)(TClass&)) {
  return [check](TComponent& component) { return check(dynamic_cast<TClass&>(component)); };
}

// A name is bound to its value, not to its place in the enumeration's declaration.
TEST_F(PaletteTest, EachEnumerationIsNamedByItsValues) {
  struct TSparse : TComponent {
    enum class TLevel { Low = 1, High = 7 } Level = TLevel::High;
  } sparse;
  using enum TSparse::TLevel;
  // Static, so the captureless lambda below can use it and the table outlives the test if the
  // registered callback runs later. The rows are in reverse order of declaration, and the values 1
  // and 7 leave gaps, so looking names up by position would fail.
  static constexpr struct {
    TSparse::TLevel Value;
    std::string_view Text;
  } Levels[] = {{High, "High"}, {Low, "Low"}};
  RegisterProperties<TSparse>([](TPublisher& publish, TSparse& c) { publish("Level", c.Level, Levels); });
  EXPECT_EQ(PropertyAt(sparse, "Level").Get(), "High");
  PropertyAt(sparse, "Level").Set("Low");
  EXPECT_EQ(sparse.Level, Low);
  // No row has the value 0, so reading it must throw and not produce some other name.
  sparse.Level = static_cast<TSparse::TLevel>(0);
  EXPECT_THROW(PropertyAt(sparse, "Level").Get(), Exception);

  const struct {
    const char* Class;
    const char* Path;
    const char* Name;
    std::function<bool(TComponent&)> Holds;
  } rows[] = {
      {"TKoxQelBoxNetDrive", "PersistTokens.Location", "plDatabase",
       Holds<TVOVizodBase>([](auto& c) { return c.PersistTokens.Location == plDatabase; })},
      {"TKoxQelBoxNetDrive", "LogLevel", "llDetail",
       Holds<TVOVizodBase>([](auto& c) { return c.LogLevel == llDetail; })},
      {"TKoxQelGCalendar", "Locale", "lcJapanese", Holds<TVOVizodBase>([](auto& c) { return c.Locale == lcJapanese; })},
      {"TKoxQelOneDrive", "Locale", "lcDutch", Holds<TVOVizodBase>([](auto& c) { return c.Locale == lcDutch; })},
      {"TKoxQelDropBox", "Language", "dlKorean",
       Holds<dropbox::TKoxQelDropBox>([](auto& c) { return c.Language == dropbox::dlKorean; })},
      {"TKoxQelFacebook", "APIVersion", "av21",
       Holds<facebook::TKoxQelFacebook>([](auto& c) { return c.APIVersion() == facebook::av21; })},
      {"TKoxPayPalClient", "CreditCard.CardType", "ctAmericanExpress",
       Holds<paypal::TKoxPayPalClient>([](auto& c) { return c.CreditCard.CardType == paypal::ctAmericanExpress; })},
      {"TKoxPayPalClient", "Transaction.Currency", "crGBP",
       Holds<paypal::TKoxPayPalClient>([](auto& c) { return c.Transaction.Currency == paypal::crGBP; })},
      {"TKoxPayPalClient", "ServerType", "stLive",
       Holds<paypal::TKoxPayPalClient>([](auto& c) { return c.ServerType == paypal::stLive; })},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Path);
    const auto component = FindClass(row.Class)->Create(&Form);
    PropertyAt(*component, row.Path).Set(row.Name);
    // Looks at the field itself, because a wrongly paired name and value could still pass through
    // Set and Get unchanged.
    EXPECT_TRUE(row.Holds(*component));
    EXPECT_EQ(PropertyAt(*component, row.Path).Get(), row.Name);
  }
}

}  // namespace
}  // namespace kalvern::test
