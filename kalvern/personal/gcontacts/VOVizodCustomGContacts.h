#pragma once

#include "kalvern/core/google/VOVizodGoogleIW.h"
#include "kalvern/personal/gcontacts/Model.h"

namespace kalvern::gcontacts {

/// The user's Google contacts and their groups (Atom feeds, version 3.0). Each call that Google answers sets
/// LastError: 0, or heInvalidAnswer when Google refused or the answer is not Google's, with Google's reason and message
/// in LastErrorDetail, as in "HTTP 403 rateLimitExceeded: Rate Limit Exceeded" or "HTTP 401: Token invalid - ...".
class TIWQelCustomGContacts : public TCloudGoogleIW {
 public:
  explicit TIWQelCustomGContacts(TComponent* AOwner = nullptr);

  TGContacts Contacts{this};
  TGGroups Groups{this};

  /// Each replaces its list by the first 5000 entries, or by none when Google refuses.
  virtual void GetContacts();
  virtual void GetContactGroups();

  /// Creates the contact and gives the HTTP status. With 201 and Google's entry, Item.ID is the new identifier.
  virtual int Add(TGContact& Item);
  /// Replaces the whole contact, whoever changed it meanwhile, and gives the HTTP status.
  int Update(const TGContact& Item);
  /// These report through LastError alone, and leave `Item` as and where it is. A file that cannot be read sends
  /// nothing, and LastError tells why.
  void Delete(const TGContact& Item);
  void UpdateImage(const TGContact& Item, const std::string& FileName);
  void DeleteImage(const TGContact& Item);

  /// Creates the group and reads Google's copy back. A refusal leaves `Item` as it was.
  virtual void AddGroup(TGGroup& Item);
  /// Renames the group, and reports through LastError alone. A group that was read goes back as Google sent it, with
  /// the new title.
  void UpdateGroup(const TGGroup& Item);
  /// True when Google has the group no longer; an item of Groups is then freed.
  bool DeleteGroup(const TGGroup& Item);

  bool TestTokens() override;
  using TCloudGoogleIW::AccessTokenLifeTime;

 private:
  friend class TGContact;

  TXMLElement ReadFeed(std::string_view Feed, const TCoreCloudHeaders& Headers);
  TAnswer Create(std::string_view Feed, const TXMLText& Entry);
  TAnswer Replace(const TAddress& Address, const TXMLText& Entry);
  /// Whether Google has the entry no longer.
  bool Erase(const TAddress& Address);
  TAddress EntryAddress(std::string_view Feed, const std::string& ID) const;
};

}  // namespace kalvern::gcontacts
