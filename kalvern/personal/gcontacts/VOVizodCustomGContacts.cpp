/*
 * Carries out the requests for contacts, groups and photos. The public methods go through
 * ReadFeed, Create, Replace and Erase, which build the address and headers and send, except
 * UpdateImage, which sends its file directly. Answers that should hold a feed or an entry pass
 * through RootOf, and each outcome is handed to Reported. TGContact::ImageURL is here too because
 * it needs the component's access token.
 */
#include "kalvern/personal/gcontacts/VOVizodCustomGContacts.h"

namespace kalvern::gcontacts {
namespace {

constexpr TEndpoint APIBase{Hosts.Google.Contacts, "/m8/feeds/"};
constexpr std::string_view ContactsFeed = "contacts/default/full", GroupsFeed = "groups/default/full",
                           PhotosFeed = "photos/media/default";

// "If-Match: *" matches whatever version Google holds, so a change or deletion also goes through
// when the entry has changed since it was read.
const TCoreCloudHeader AtomContent{"Content-Type", "application/atom+xml;"}, Charset{"charset", "UTF-8"},
    FeedType{"type", "feed"}, AnyVersion{"If-Match", "*"};

/// The root of a successful answer when it has that name; otherwise absent.
TXMLElement RootOf(const TAnswer& answer, std::string_view name) {
  // A refusal, or a document with another root, gives an empty element, which tests false and has
  // no children.
  auto root = answer.Ok() ? TXMLElement::Parse(answer.Body) : TXMLElement();
  return root.Name() == name ? std::move(root) : TXMLElement();
}

}  // namespace

std::string TGContact::ImageURL() const {
  const auto* component = FindOwner<TIWQelCustomGContacts>();
  if (FImageURL.empty() || !component) return FImageURL;
  // The address carries the token, so it is given out only on Google's own hosts.
  if (!Hosts.Google.Trusts(FImageURL)) return {};
  // An address that already has a query takes "&access_token=", one without takes
  // "?access_token=".
  const auto separator = TURLParts(FImageURL).Resource.find('?') == std::string_view::npos ? "?" : "&";
  return FImageURL + TForm("{}access_token={}", Trusted(separator), component->FToken_Access).Text();
}

TIWQelCustomGContacts::TIWQelCustomGContacts(TComponent* AOwner) : TCloudGoogleIW(AOwner) {
  Scopes.Add("https://www.google.com/m8/feeds");
  SetService("Google Contacts", Hosts.Google.DeveloperPage);
  TokenRefusals.Words = AtomWords;
}

bool TIWQelCustomGContacts::TestTokens() { return static_cast<bool>(ReadFeed(ContactsFeed, JSONHeaders())); }

void TIWQelCustomGContacts::GetContacts() {
  const auto feed = ReadFeed(ContactsFeed, JSONHeaders());
  // Cleared even after a refusal, when the empty feed leaves the list empty. Pointers to earlier
  // contacts end here.
  Contacts.Clear();
  for (const auto* entry : feed.Children("entry")) {
    auto& contact = Contacts.Add();
    contact.OwnerName = feed["id"].Text();
    contact.FromXML(*entry, feed);
  }
}

void TIWQelCustomGContacts::GetContactGroups() {
  const auto feed = ReadFeed(GroupsFeed, {Bearer(), JSONContent(), {"GData-Version", "3.0"}});
  Groups.Clear();
  for (const auto* entry : feed.Children("entry")) Groups.Add().FromXML(*entry, feed);
}

int TIWQelCustomGContacts::Add(TGContact& Item) {
  const auto answer = Create(ContactsFeed, Item.ToXML());
  // Needs both an entry and status 201. Only the ID is taken over: filling the caller's contact
  // again would double its lists.
  if (const auto entry = RootOf(answer, "entry"); Reported(answer, entry && answer.Status == 201)) {
    Item.ID = EntryID(entry);
  }
  return answer.Status;
}

int TIWQelCustomGContacts::Update(const TGContact& Item) {
  const auto answer = Replace(EntryAddress(ContactsFeed, Item.ID), Item.ToXML());
  Reported(answer, static_cast<bool>(RootOf(answer, "entry")));
  return answer.Status;
}

void TIWQelCustomGContacts::Delete(const TGContact& Item) { Erase(EntryAddress(ContactsFeed, Item.ID)); }

void TIWQelCustomGContacts::UpdateImage(const TGContact& Item, const std::string& FileName) {
  const auto answer =
      SendFile(EntryAddress(PhotosFeed, Item.ID), {Bearer(), {"Content-Type", "image/*"}, AnyVersion}, FileName, hcPut);
  Reported(answer, answer.Ok());
}

void TIWQelCustomGContacts::DeleteImage(const TGContact& Item) { Erase(EntryAddress(PhotosFeed, Item.ID)); }

void TIWQelCustomGContacts::AddGroup(TGGroup& Item) {
  const auto answer = Create(GroupsFeed, Item.ToXML());
  // Google's entry becomes the group's source, which a later UpdateGroup merges over.
  if (const auto entry = RootOf(answer, "entry"); Reported(answer, static_cast<bool>(entry))) Item.FromXML(entry);
}

void TIWQelCustomGContacts::UpdateGroup(const TGGroup& Item) {
  const auto answer = Replace(EntryAddress(GroupsFeed, Item.ID), Item.ToXML());
  Reported(answer, static_cast<bool>(RootOf(answer, "entry")));
}

bool TIWQelCustomGContacts::DeleteGroup(const TGGroup& Item) {
  const bool deleted = Erase(EntryAddress(GroupsFeed, Item.ID));
  // When `Item` is an element of Groups, the reference must not be used after this.
  if (deleted) Groups.Remove(&Item);
  return deleted;
}

TXMLElement TIWQelCustomGContacts::ReadFeed(std::string_view Feed, const TCoreCloudHeaders& Headers) {
  // One request, so at most 5000 entries are read.
  const auto answer = SendGet(APIBase("{}?key={}&max-results=5000&v=3.0", Path(Feed), App.Key()), Headers);
  auto feed = RootOf(answer, "feed");
  Reported(answer, static_cast<bool>(feed));
  return feed;
}

TAnswer TIWQelCustomGContacts::Create(std::string_view Feed, const TXMLText& Entry) {
  return SendPost(APIBase("{}?key={}&v=3.0", Path(Feed), App.Key()), {Bearer(), AtomContent, Charset, FeedType}, Entry);
}

TAnswer TIWQelCustomGContacts::Replace(const TAddress& Address, const TXMLText& Entry) {
  return SendPut(Address, {Bearer(), AtomContent, AnyVersion, Charset, FeedType}, Entry);
}

bool TIWQelCustomGContacts::Erase(const TAddress& Address) {
  // Sent as a POST whose override header asks for DELETE.
  const auto answer = SendPost(Address, {Bearer(), AnyVersion, {"X-HTTP-Method-Override", "DELETE"}});
  return Reported(answer, answer.Deleted());
}

TAddress TIWQelCustomGContacts::EntryAddress(std::string_view Feed, const std::string& ID) const {
  // The ID is still percent-encoded as EntryID took it; encoding it again would turn "%40" into
  // "%2540".
  return APIBase("{}/{}?key={}&v=3.0", Path(Feed), AsSent(ID), App.Key());
}

}  // namespace kalvern::gcontacts
