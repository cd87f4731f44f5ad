#include "kalvern/personal/livecontacts/VOVizodCustomLiveContacts.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::livecontacts {

TIWQelCustomLiveContacts::TIWQelCustomLiveContacts(TComponent* AOwner) : TCloudLiveIW(AOwner) {
  Scopes.AddStrings({"wl.basic", "wl.contacts_birthday", "wl.contacts_create", "wl.emails", "wl.offline_access"});
  SetService("Microsoft Live Contacts", Hosts.Live.DeveloperPage);
}

void TIWQelCustomLiveContacts::GetContacts() {
  const auto answer = SendGetInFileBlocks(SignURL(LiveAPI("me/contacts/?")));
  Reported(answer, ReadList(Items, answer.StrictResult()["data"]));
}

void TIWQelCustomLiveContacts::Add(const TLiveContactItem& Item) {
  const auto answer = SendPost(LiveAPI("me/contacts"), {Bearer(), JSONContent()}, Item.ToJSON());
  ReportedResult(answer);  // the new contact
}

}  // namespace kalvern::livecontacts
