#include "kalvern/personal/livecontacts/VOVizodCustomLiveContacts.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecontacts {

TIWQelCustomLiveContacts::TIWQelCustomLiveContacts(TComponent* AOwner) : TCloudLiveIW(AOwner) {
  Scopes.AddStrings({"wl.basic", "wl.contacts_birthday", "wl.contacts_create", "wl.emails", "wl.offline_access"});
  SetService("Microsoft Live Contacts", Hosts.Live.DeveloperPage);
}

void TIWQelCustomLiveContacts::GetContacts() {
  const auto list = SendGetInFileBlocks(SignURL(LiveAPI("me/contacts/?"))).StrictResult();
  ReadList(Items, list["data"]);
}

void TIWQelCustomLiveContacts::Add(const TLiveContactItem& Item) {
  SendPost(LiveAPI("me/contacts"), {Bearer(), JSONContent()}, Item.ToJSON());
}

}  // namespace kalvern::livecontacts
