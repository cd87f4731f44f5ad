/*
 * Turns Atom entries of contacts and groups into TGContact and TGGroup and back. FromXML keeps the
 * entry in FSource and copies what it knows into members; ToXML writes the members anew and merges
 * that text over the kept entry, so that an update keeps what the members do not cover. Items of
 * most lists carry a source of their own and are merged one by one. The tables of rels and child
 * elements serve both directions. Some values that a member cannot hold, such as an unknown rel or
 * an undivided name, are kept beside it as read.
 */
#include "kalvern/personal/gcontacts/Model.h"

#include <algorithm>

#include "kalvern/core/helpers/DateHelpers.h"
#include "kalvern/core/wire/EnumTable.h"

namespace kalvern::gcontacts {
namespace {

constexpr std::string_view GData = "http://schemas.google.com/g/2005";
constexpr std::string_view ContactsNamespace = "http://schemas.google.com/contact/2008";
// Takes the place of the contacts namespace when TGGroup::ToXML opens its entry, and is also the
// term of the category written there.
constexpr std::string_view GroupNamespace = "http://schemas.google.com/contact/2008#group";
constexpr std::string_view PhotoRelation = "http://schemas.google.com/contacts/2008/rel#photo";
/// What the identifiers of entries begin with; nothing is requested there.
constexpr std::string_view FeedBase = "http://www.google.com/m8/feeds/";
// 1800 is no leap year, so "--02-29" gives no date: BirthDayOf returns 0 for it and
// FBirthDayAsRead alone carries it.
constexpr int UnknownYear = 1800;

// The custom value of each enumeration has no row in its table: TextOf then finds no text, which
// tells the writing code to use the caller's own word instead.
constexpr TEnumText<TGFieldType> FieldRels[] = {{ftWork, "http://schemas.google.com/g/2005#work"},
                                                {ftHome, "http://schemas.google.com/g/2005#home"}};
constexpr TEnumText<TGPhoneType> PhoneRels[] = {{ptMobile, "http://schemas.google.com/g/2005#mobile"},
                                                {ptWork, "http://schemas.google.com/g/2005#work"},
                                                {ptHome, "http://schemas.google.com/g/2005#home"},
                                                {ptMain, "http://schemas.google.com/g/2005#main"}};
constexpr TEnumText<TGIMType> Protocols[] = {{itGoogleTalk, "http://schemas.google.com/g/2005#GOOGLE_TALK"},
                                             {itAIM, "http://schemas.google.com/g/2005#AIM"},
                                             {itYahoo, "http://schemas.google.com/g/2005#YAHOO"},
                                             {itSkype, "http://schemas.google.com/g/2005#SKYPE"},
                                             {itGQ, "http://schemas.google.com/g/2005#GQ"},
                                             {itMSN, "http://schemas.google.com/g/2005#MSN"},
                                             {itICQ, "http://schemas.google.com/g/2005#ICQ"},
                                             {itJabber, "http://schemas.google.com/g/2005#JABBER"}};
constexpr TEnumText<TGWebsiteType> WebsiteRels[] = {
    {wtProfile, "profile"}, {wtBlog, "blog"}, {wtHomePage, "home-page"}, {wtWork, "work"}};
constexpr TEnumText<TGRelationType> RelationRels[] = {
    {grSpouse, "spouse"}, {grChild, "child"},     {grMother, "mother"}, {grFather, "father"},
    {grParent, "parent"}, {grBrother, "brother"}, {grSister, "sister"}, {grPartner, "partner"}};

/// A child element that holds one text, and its member. The tables are in the order of writing.
template <class TItem>
struct TTextChild {
  std::string_view Name;
  std::string TItem::*Member;
};
// HasParts, ReadParts and WriteParts all go through this table. A part added here also needs its
// path in the list of ToXML and in FullNameOfParts.
constexpr TTextChild<TGContact> NameParts[] = {{"gd:namePrefix", &TGContact::NamePrefix},
                                               {"gd:givenName", &TGContact::FirstName},
                                               {"gd:additionalName", &TGContact::MiddleName},
                                               {"gd:familyName", &TGContact::LastName},
                                               {"gd:nameSuffix", &TGContact::NameSuffix}};
// A part added here also belongs in the field list for postal addresses in WriteLists, both by
// itself and among the parts that gd:formattedAddress depends on.
constexpr TTextChild<TGPostalAddress> AddressParts[] = {
    {"gd:street", &TGPostalAddress::Street},  {"gd:neighborhood", &TGPostalAddress::Neighborhood},
    {"gd:pobox", &TGPostalAddress::POBox},    {"gd:postcode", &TGPostalAddress::PostCode},
    {"gd:city", &TGPostalAddress::City},      {"gd:region", &TGPostalAddress::Region},
    {"gd:country", &TGPostalAddress::Country}};

/// Google makes the full name from the parts: the one read goes back until they change.
constexpr std::string_view FullNameOfParts =
    "gd:name/gd:fullName<gd:name/gd:namePrefix|gd:name/gd:givenName|gd:name/gd:additionalName|gd:name/gd:familyName|"
    "gd:name/gd:nameSuffix";

bool HasParts(const auto& item, const auto& parts) {
  return std::ranges::any_of(parts, [&](const auto& part) { return !(item.*part.Member).empty(); });
}

// ---- Reading

std::string LastSegment(std::string_view address) { return std::string(address.substr(address.rfind('/') + 1)); }

void ReadParts(const TXMLElement& from, auto& item, const auto& parts) {
  for (const auto& part : parts) item.*part.Member = from[part.Name].Text();
}

/// Gives the kind of an item: its "label" when it has one, otherwise its "rel".
template <class TKind>
TChosen<TKind> ReadKind(const TXMLElement& from, const auto& rels, TKind custom, std::string& label,
                        std::string& otherRel) {
  // Presence decides, not content: an empty label still means the custom kind. A rel that the
  // table lacks, say "friend", goes to otherRel while the kind falls to the enumeration's first
  // value. The result is a TChosen so that assigning it leaves Chosen() false; assigning a plain
  // kind would count as the caller's choice.
  label = from.Attribute("label");
  if (from.HasAttribute("label")) return TChosen(custom);
  const auto kind = EnumOf(rels, from.Attribute("rel"));
  if (!kind) otherRel = from.Attribute("rel");
  return TChosen(kind.value_or(TKind{}));
}

bool IsPrimary(const TXMLElement& from) { return from.Attribute("primary") == "true"; }

/// Reads "1980-11-25" and "--11-25"; 0 for a text that names no date.
TDateTime BirthDayOf(std::string when) {
  // "--11-25" has 7 characters; putting "1800" in place of its first dash gives "1800-11-25",
  // which the fixed positions below can read. An empty text becomes "1800" and is turned away by
  // the length check.
  if (when.size() != 10) when.replace(0, 1, std::to_string(UnknownYear));
  if (when.size() < 10) return {};
  try {
    return {StrTo<int>(when.substr(0, 4)), StrTo<int>(when.substr(5, 2)), StrTo<int>(when.substr(8, 2))};
  } catch (const EConvertError&) {
    return {};
  }
}

// ---- Writing

TXMLText OpenEntry(std::string_view contactsNamespace) {
  // The entry is left open: both ToXML methods add their children and the closing tag.
  return TXMLText(
      "<?xml version='1.0' encoding='UTF-8'?><entry xmlns='http://www.w3.org/2005/Atom' xmlns:gContact='{}' "
      "xmlns:batch='http://schemas.google.com/gdata/batch' xmlns:gd='{}'>",
      contactsNamespace, GData);
}

// An empty text writes no element at all, so a member that the caller has cleared is missing from
// the written entry.
void WriteLine(TXMLText& xml, std::string_view name, const std::string& text) {
  xml.AddIf(!text.empty(), "<{}>{}</{}>\r\n", name, Encoded(text), name);
}

void WriteParts(TXMLText& xml, const auto& item, const auto& parts) {
  for (const auto& part : parts) WriteLine(xml, part.Name, item.*part.Member);
}

// Writes either a rel or a label. A relation read as "friend" has the kind grSpouse and OtherRel
// "friend": untouched, it goes back as "friend"; once the caller assigns grSpouse, Chosen() is
// true and "spouse" is written. A kind without a row in `rels` gives an empty rel and so the
// label.
template <class TKind>
void WriteKind(TXMLText& xml, const auto& rels, const TChosen<TKind>& kind, const TWireValue& label,
               std::string_view otherRel) {
  const auto rel = !kind.Chosen() && !otherRel.empty() ? otherRel : TextOf(rels, TKind(kind));
  xml.AddIf(rel.empty(), "label='{}'", label).AddIf(!rel.empty(), "rel='{}'", rel);
}

/// The attribute of `item` when it is the first primary one of its list, since Google refuses a second.
TWireValue PrimaryMark(const auto& list, const auto& item) {
  // Compares addresses, so `item` must be the element of `list` itself, not a copy. Testing
  // item.Primary first ensures that the search finds something before its result is dereferenced.
  // With the second and third items primary, only the second gets the attribute.
  const bool first = item.Primary && &*std::ranges::find_if(list, [](const auto& one) { return one.Primary; }) == &item;
  return Trusted(first ? "primary='true'" : "");
}

}  // namespace

// An id that ends in "/base/3f" gives "3f". One without a slash comes back whole, because rfind's
// npos plus 1 wraps to 0.
std::string EntryID(const TXMLElement& Entry) { return LastSegment(Entry["id"].Text()); }

// Meant for a new contact: ReadLists appends to the lists, so a second call on the same object
// would double their items.
void TGContact::FromXML(const TXMLElement& Entry, const TXMLElement& Feed) {
  FSource.Keep(Entry, Feed);
  ID = EntryID(Entry);
  Title = Entry["title"].Text();
  const auto& name = Entry["gd:name"];
  FullName = name["gd:fullName"].Text();
  ReadParts(name, *this, NameParts);
  // A middle name found under this other element is written back as gd:additionalName, the only
  // one in NameParts.
  if (MiddleName.empty()) MiddleName = name["gd:middleName"].Text();
  // Must follow the reading of all parts, the fallback above included. WriteName sends this text
  // back as long as there are still no parts.
  if (!HasParts(*this, NameParts)) FUndividedName = FullName;
  Nickname = Entry["gContact:nickname"].Text();
  Notes = Entry["content"].Text();
  Company = Entry["gd:organization"]["gd:orgName"].Text();
  JobTitle = Entry["gd:organization"]["gd:orgTitle"].Text();
  FBirthDayAsRead = Entry["gContact:birthday"].Attribute("when");
  // Wrapped in TChosen so that Chosen() stays false; BirthDayText relies on that to tell a date
  // that could not be read from one that the caller cleared.
  BirthDay = TChosen(BirthDayOf(FBirthDayAsRead));
  for (const auto* link : Entry.Children("link")) {
    // Every contact has this link; the tag says that there is a photo behind it.
    if (link->Attribute("rel") == PhotoRelation && link->HasAttribute("gd:etag")) FImageURL = link->Attribute("href");
  }
  ReadLists(Entry);
}

void TGContact::ReadLists(const TXMLElement& entry) {
  for (const auto* from : entry.Children("gd:email")) {
    auto& email = Emails.Add();
    email.FSource.Keep(*from);
    email.Address = from->Attribute("address");
    email.EmailType = ReadKind(*from, FieldRels, ftCustom, email.CustomType, email.OtherRel);
    email.Primary = IsPrimary(*from);
  }
  for (const auto* from : entry.Children("gd:im")) {
    auto& messenger = InstantMessengers.Add();
    messenger.FSource.Keep(*from);
    messenger.ID = from->Attribute("address");
    // Without a protocol the messenger stays in the list with its default type, itGoogleTalk.
    if (!from->HasAttribute("protocol")) continue;
    // This type is no TChosen; an unknown protocol becomes itCustom, and its text in CustomType is
    // what WriteLists sends back.
    messenger.InstantMessengerType = EnumOf(Protocols, from->Attribute("protocol")).value_or(itCustom);
    if (messenger.InstantMessengerType == itCustom) messenger.CustomType = from->Attribute("protocol");
  }
  for (const auto* from : entry.Children("gd:phoneNumber")) {
    auto& phone = PhoneNumbers.Add();
    phone.FSource.Keep(*from);
    phone.Number = from->Text();
    phone.PhoneType = ReadKind(*from, PhoneRels, ptCustom, phone.CustomType, phone.OtherRel);
    phone.Primary = IsPrimary(*from);
  }
  for (const auto* from : entry.Children("gd:structuredPostalAddress")) {
    auto& postal = PostalAddresses.Add();
    postal.FSource.Keep(*from);
    postal.Address = (*from)["gd:formattedAddress"].Text();
    ReadParts(*from, postal, AddressParts);
    // Kept only for an address without a single part; otherwise the parts are what is written.
    if (!HasParts(postal, AddressParts)) postal.FUndivided = postal.Address;
    postal.AddressType = ReadKind(*from, FieldRels, ftCustom, postal.CustomType, postal.OtherRel);
    postal.Primary = IsPrimary(*from);
  }
  for (const auto* from : entry.Children("gContact:relation")) {
    auto& relation = Relations.Add();
    relation.FSource.Keep(*from);
    relation.Value = from->Text();
    relation.Relation = ReadKind(*from, RelationRels, grCustom, relation.CustomRelation, relation.OtherRel);
  }
  for (const auto* from : entry.Children("gContact:userDefinedField")) {
    CustomItems.Add() = {std::string(from->Attribute("key")), std::string(from->Attribute("value"))};
  }
  for (const auto* from : entry.Children("gContact:website")) {
    auto& site = Websites.Add();
    site.FSource.Keep(*from);
    site.URL = from->Attribute("href");
    site.WebsiteType = ReadKind(*from, WebsiteRels, wtCustom, site.CustomType, site.OtherRel);
  }
  for (const auto* from : entry.Children("gContact:groupMembershipInfo")) {
    auto& group = Groups.Add();
    group.FSource.Keep(*from);
    // FIDAsRead lets WriteLists see whether the caller has since pointed the membership at another
    // group.
    group.ID = group.FIDAsRead = LastSegment(from->Attribute("href"));
  }
}

TXMLText TGContact::ToXML() const {
  auto xml = OpenEntry(ContactsNamespace);
  xml.Add("<id>{}contacts/default/base/{}</id>", FeedBase, ID);
  xml.AddIf(!Notes.empty(), "<content>{}</content>", Encoded(Notes));
  WriteName(xml);
  WriteLine(xml, "gContact:nickname", Nickname);
  if (const auto when = BirthDayText(); !when.empty()) xml.Add("<gContact:birthday when='{}'/>\r\n", when);
  if (!Company.empty() || !JobTitle.empty()) {
    xml.Add("<gd:organization rel='{}#other'>", GData)
        .AddIf(!Company.empty(), "<gd:orgName>{}</gd:orgName>", Encoded(Company))
        .AddIf(!JobTitle.empty(), "<gd:orgTitle>{}</gd:orgTitle>", Encoded(JobTitle))
        .Add("</gd:organization>");
  }
  WriteLists(xml);
  // The list names what the members govern; other content of the kept entry stays. A member
  // written above but not listed here would not be governed by the caller's value. Title is
  // neither written nor listed, so setting it has no effect. In an entry such as FullNameOfParts,
  // what stands before "<" is kept only while what follows it is unchanged.
  return FSource.Merge(xml.Add("</entry>"), {"content",
                                             "gd:name",
                                             "gd:name/gd:namePrefix",
                                             "gd:name/gd:givenName",
                                             "gd:name/gd:additionalName",
                                             "gd:name/gd:familyName",
                                             "gd:name/gd:nameSuffix",
                                             FullNameOfParts,
                                             "gContact:nickname",
                                             "gContact:birthday",
                                             "gContact:birthday/@when",
                                             "gd:organization",
                                             "gd:organization/gd:orgName",
                                             "gd:organization/gd:orgTitle",
                                             "gd:email[]",
                                             "gd:im[]",
                                             "gd:phoneNumber[]",
                                             "gd:structuredPostalAddress[]",
                                             "gContact:relation[]",
                                             "gContact:userDefinedField[]",
                                             "gContact:website[]",
                                             "gContact:groupMembershipInfo[]"});
}

// With parts, they alone are written. Without parts, the undivided name goes back as read, not
// FullName, so a caller's change to FullName is not sent. If the caller clears all parts of a
// divided name, FUndividedName is empty and so is the gd:name written.
void TGContact::WriteName(TXMLText& xml) const {
  const bool divided = HasParts(*this, NameParts);
  if (!divided && FullName.empty()) return;
  WriteParts(xml.Add("<gd:name>\r\n"), *this, NameParts);
  if (!divided) WriteLine(xml, "gd:fullName", FUndividedName);
  xml.Add("</gd:name>\r\n");
}

std::string TGContact::BirthDayText() const {
  const TDateTime birthday = BirthDay;
  // An unchanged birthday goes back in the very text that was read. For "--02-29" both dates are
  // 0, so Chosen() decides: untouched, the text returns; set to 0 by the caller, the birthday is
  // dropped.
  if (birthday == BirthDayOf(FBirthDayAsRead) && (birthday || !BirthDay.Chosen())) return FBirthDayAsRead;
  if (!birthday) return {};
  auto text = TDateHelpers::DateToIso(birthday);
  // "1800-11-25" becomes "--11-25": one dash replaces the four digits and the next is already
  // there.
  return birthday.Fields().Year == UnknownYear ? text.replace(0, 4, "-") : text;
}

void TGContact::WriteLists(TXMLText& xml) const {
  // Each item goes over its own source, so that one deleted or moved takes nothing of another's.
  const auto item = [&](const TKeptXML& source, const TXMLText& written, TFields fields) {
    xml.Add("{}\r\n", source.Merge(written, fields));
  };
  for (const auto& email : Emails) {
    TXMLText one("<gd:email ");
    WriteKind(one, FieldRels, email.EmailType, TWireValue(email.CustomType), email.OtherRel);
    item(email.FSource, one.Add(" address='{}' {}/>", email.Address, PrimaryMark(Emails, email)),
         {"@rel", "@label", "@address", "@primary", "@displayName<@address"});
  }
  for (const auto& messenger : InstantMessengers) {
    const auto known = TextOf(Protocols, messenger.InstantMessengerType);
    // "@rel" is not among the fields, so the "#other" written here does not displace the kind of a
    // messenger that was read as home or work.
    item(messenger.FSource,
         TXMLText("<gd:im address='{}' protocol='{}' rel='{}#other'/>", messenger.ID,
                  Encoded(known.empty() ? messenger.CustomType : known), GData),
         {"@address", "@protocol"});
  }
  for (const auto& phone : PhoneNumbers) {
    TXMLText one("<gd:phoneNumber ");
    WriteKind(one, PhoneRels, phone.PhoneType, Encoded(phone.CustomType), phone.OtherRel);
    // The "." stands for the element's text: the uri describes the number and is kept only while
    // that is the same.
    item(phone.FSource, one.Add(" {}>{}</gd:phoneNumber>", PrimaryMark(PhoneNumbers, phone), Encoded(phone.Number)),
         {"@rel", "@label", "@primary", "@uri<."});
  }
  for (const auto& postal : PostalAddresses) {
    TXMLText one("<gd:structuredPostalAddress ");
    WriteKind(one, FieldRels, postal.AddressType, Encoded(postal.CustomType), postal.OtherRel);
    WriteParts(one.Add(" {}>\r\n", PrimaryMark(PostalAddresses, postal)), postal, AddressParts);
    // Once the caller fills any part, the undivided text is no longer sent.
    if (!HasParts(postal, AddressParts)) WriteLine(one, "gd:formattedAddress", postal.FUndivided);
    // Google formats the address anew from the parts, and the country's code names the country.
    item(postal.FSource, one.Add("</gd:structuredPostalAddress>"),
         {"@rel", "@label", "@primary", "gd:street", "gd:neighborhood", "gd:pobox", "gd:postcode", "gd:city",
          "gd:region", "gd:country", "gd:country/@code<gd:country",
          "gd:formattedAddress<gd:street|gd:neighborhood|gd:pobox|gd:postcode|gd:city|gd:region|gd:country"});
  }
  for (const auto& relation : Relations) {
    TXMLText one("<gContact:relation ");
    WriteKind(one, RelationRels, relation.Relation, Encoded(relation.CustomRelation), relation.OtherRel);
    item(relation.FSource, one.Add(">{}</gContact:relation>", Encoded(relation.Value)), {"@rel", "@label"});
  }
  // Custom fields have no source of their own, so each is written from its key and value alone.
  for (const auto& field : CustomItems) {
    xml.Add("<gContact:userDefinedField key='{}' value='{}'/>\r\n", Encoded(field.Key), Encoded(field.Value));
  }
  for (const auto& site : Websites) {
    TXMLText one("<gContact:website href='{}' ", Encoded(site.URL));
    WriteKind(one, WebsiteRels, site.WebsiteType, Encoded(site.CustomType), site.OtherRel);
    item(site.FSource, one.Add("/>"), {"@href", "@rel", "@label"});
  }
  // The address of a membership contains the owner, so none can be written without one. The return
  // ends the whole method: a list added below it would be skipped for such contacts.
  if (OwnerName.empty()) return;
  for (const auto& group : Groups) {
    const TXMLText one("<gContact:groupMembershipInfo href='{}groups/{}/base/{}'/>", FeedBase, OwnerName, group.ID);
    // A membership of another group is a new one, which takes nothing of the old.
    xml.Add("{}\r\n", group.ID == group.FIDAsRead ? group.FSource.Merge(one, {}) : one);
  }
}

// Each member is assigned, not appended to, so unlike a contact a group may be filled again, as
// AddGroup does with its item.
void TGGroup::FromXML(const TXMLElement& Entry, const TXMLElement& Feed) {
  FSource.Keep(Entry, Feed);
  ID = EntryID(Entry);
  Summary = Entry["title"].Text();
}

// The ID is not in the text; UpdateGroup puts it in the request's address.
TXMLText TGGroup::ToXML() const {
  return FSource.Merge(
      OpenEntry(GroupNamespace)
          .Add("<category scheme=\"{}#kind\" term=\"{}\"/>\r\n<title type=\"text\">{}</title>\r\n</entry>", GData,
               GroupNamespace, Summary),
      {"title", "title/@type"});
}

}  // namespace kalvern::gcontacts
