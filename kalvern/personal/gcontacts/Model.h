#pragma once

#include <type_traits>
#include <utility>

#include "kalvern/core/wire/KeptSource.h"
#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/formats/Xml.h"

namespace kalvern::gcontacts {

enum class TGFieldType { ftWork, ftHome, ftCustom };
enum class TGPhoneType { ptMobile, ptWork, ptHome, ptMain, ptCustom };
enum class TGIMType { itGoogleTalk, itAIM, itYahoo, itSkype, itGQ, itMSN, itICQ, itJabber, itCustom };
enum class TGWebsiteType { wtProfile, wtBlog, wtHomePage, wtWork, wtCustom };
enum class TGRelationType { grSpouse, grChild, grMother, grFather, grParent, grBrother, grSister, grPartner, grCustom };
using enum TGFieldType;
using enum TGPhoneType;
using enum TGIMType;
using enum TGWebsiteType;
using enum TGRelationType;

/// A value that knows whether the caller has set it since it was read: setting it chooses it, even to the value that it
/// had. Read, it serves wherever the plain value does: an enumeration converts to itself, and by a cast to a number.
template <class T>
class TChosen {
 public:
  explicit TChosen(T Value) : FValue(Value) {}
  TChosen& operator=(T Value) {
    FValue = Value;
    FChosen = true;
    return *this;
  }
  operator T() const { return FValue; }  // NOLINT(google-explicit-constructor)
  template <class TNumber>
  requires std::is_arithmetic_v<TNumber>
  explicit operator TNumber() const { return static_cast<TNumber>(FValue); }
  bool Chosen() const { return FChosen; }
  friend bool operator==(const TChosen& Left, T Right) { return Left.FValue == Right; }

 private:
  T FValue;
  bool FChosen = false;
};

/// A value of a class is one of that class, whose members and operators it so has.
template <class T>
requires std::is_class_v<T>
class TChosen<T> : public T {
 public:
  explicit TChosen(T Value) : T(std::move(Value)) {}
  TChosen& operator=(T Value) {
    T::operator=(std::move(Value));
    FChosen = true;
    return *this;
  }
  bool Chosen() const { return FChosen; }

 private:
  bool FChosen = false;
};

/// Google knows more kinds than the enumerations do: a fax number, a friend. Those read as the enumeration's first
/// value, and Google's own word for them is kept here, so that an update does not make a spouse of the friend.
struct TGOtherKind {
  /// Written until the caller chooses a kind, the first value included.
  std::string OtherRel;

 private:
  friend class TGContact;

  /// The item as read, with what the contact's write-back keeps: a display name, a phone number's uri, each while the
  /// value that it describes is unchanged.
  TKeptXML FSource;
};

/// In a list of e-mail addresses, phone numbers or postal addresses only the first `Primary` item is sent as such.
struct TGEmail : TGOtherKind {
  std::string Address, CustomType;
  bool Primary = false;
  TChosen<TGFieldType> EmailType{ftWork};
};
using TGEmails = TCollection<TGEmail>;

struct TGPhoneNumber : TGOtherKind {
  std::string Number, CustomType;
  bool Primary = false;
  TChosen<TGPhoneType> PhoneType{ptMobile};
};
using TGPhoneNumbers = TCollection<TGPhoneNumber>;

struct TGPostalAddress : TGOtherKind {
  /// The whole address as Google formats it; setting it changes nothing there.
  std::string Address;
  std::string CustomType;
  bool Primary = false;
  TChosen<TGFieldType> AddressType{ftWork};
  std::string Street, PostCode, City, Country, POBox, Region, Neighborhood;

 private:
  friend class TGContact;

  /// An address that Google has in one piece only, and that an update would otherwise erase.
  std::string FUndivided;
};
using TGPostalAddresses = TCollection<TGPostalAddress>;

/// A field that the user defined.
struct TGCustomData {
  std::string Key, Value;
};
using TGCustomItems = TCollection<TGCustomData>;

struct TGRelation : TGOtherKind {
  TChosen<TGRelationType> Relation{grSpouse};
  /// The related person's name.
  std::string Value;
  std::string CustomRelation;
};
using TGRelations = TCollection<TGRelation>;

/// A contact's membership of the group with that identifier.
struct TGContactGroup {
  std::string ID;

 private:
  friend class TGContact;

  /// The membership as read, which goes back as it came, in Google's spelling of the address and with its deleted
  /// mark, until ID changes.
  TKeptXML FSource;
  std::string FIDAsRead;
};
using TGContactGroups = TCollection<TGContactGroup>;

struct TGInstantMessenger {
  /// The contact's address in that messenger.
  std::string ID;
  TGIMType InstantMessengerType = itGoogleTalk;
  /// The protocol of an itCustom messenger.
  std::string CustomType;

 private:
  friend class TGContact;

  /// The messenger as read, whose kind (home, work) the write-back keeps.
  TKeptXML FSource;
};
using TGInstantMessengers = TCollection<TGInstantMessenger>;

struct TGWebsite : TGOtherKind {
  std::string URL, CustomType;
  TChosen<TGWebsiteType> WebsiteType{wtProfile};
};
using TGWebsites = TCollection<TGWebsite>;

class TGContact : public TCollectionItem {
 public:
  std::string ID;
  /// Google makes these two from the parts of the name; setting them changes nothing there.
  std::string Title, FullName;
  std::string FirstName, MiddleName, LastName, NamePrefix, NameSuffix, Nickname, Notes, Company, JobTitle;
  /// 0 for none. The year 1800 stands for a birthday whose year is not known. One that reads as 0, as 29 February
  /// without a year, is written back until the caller sets BirthDay.
  TChosen<TDateTime> BirthDay{TDateTime()};
  TGEmails Emails{this};
  TGPhoneNumbers PhoneNumbers{this};
  TGPostalAddresses PostalAddresses{this};
  TGCustomItems CustomItems{this};
  TGRelations Relations{this};
  TGInstantMessengers InstantMessengers{this};
  TGWebsites Websites{this};
  /// Only sent when OwnerName is set.
  TGContactGroups Groups{this};
  /// The address of the account that the contact was read from.
  std::string OwnerName;

  /// The photo's address with the access token of the contact's component in it; empty when there is no photo, and when
  /// the address is not an https one on Google's hosts, which alone may see the token.
  std::string ImageURL() const;
  /// Takes the address without a token.
  void SetImageURL(std::string Value) { FImageURL = std::move(Value); }

  /// Fills a new contact from an Atom entry, which it keeps for the write-back; `Feed` is the document that holds it.
  void FromXML(const TXMLElement& Entry, const TXMLElement& Feed = {});
  TXMLText ToXML() const;
  void Assign(const TGContact& Source) { *this = Source; }

 private:
  void ReadLists(const TXMLElement& entry);
  void WriteName(TXMLText& xml) const;
  void WriteLists(TXMLText& xml) const;
  std::string BirthDayText() const;

  std::string FImageURL;
  /// What an update would otherwise erase: a name that Google has in one piece only, and a birthday that BirthDay
  /// cannot hold, as 29 February without a year.
  std::string FUndividedName, FBirthDayAsRead;
  TKeptXML FSource;
};
using TGContacts = TCollection<TGContact>;

struct TGGroup {
  TGGroup() = default;
  TGGroup(std::string ID, std::string Summary) : ID(std::move(ID)), Summary(std::move(Summary)) {}

  std::string ID;
  /// The group's title.
  std::string Summary;

  /// Fills the group from an Atom entry, which it keeps for the write-back; `Feed` is the document that holds it.
  void FromXML(const TXMLElement& Entry, const TXMLElement& Feed = {});
  TXMLText ToXML() const;

 private:
  /// The entry as read, with the content and the extended properties that an update keeps.
  TKeptXML FSource;
};

class TGGroups : public TCollection<TGGroup> {
 public:
  using TCollection::TCollection;

  /// The place of the first group with the identifier of `Item`, or -1.
  int IndexOf(const TGGroup& Item) const {
    return IndexWhere([&](const TGGroup& group) { return group.ID == Item.ID; });
  }
};

/// The identifier of a contact or a group: the last segment of its entry's id, still percent-encoded.
std::string EntryID(const TXMLElement& Entry);

}  // namespace kalvern::gcontacts
