/*
 * Runs the contacts component against a scripted service that answers in Atom XML. A read fills
 * Contacts or Groups, and a later write must send back the entry that was read with just the
 * changed piece replaced, whereas an object that was not read goes out in the component's own
 * layout. Small helpers build the expected XML, and the fixture's Read and ExpectUpdate join the
 * two directions. Adding, deleting, photos and groups follow, and the last tests go through
 * failures and damaged replies.
 */
#include "kalvern/personal/gcontacts/VOVizodGContacts.h"
#include "tests/support/FailedCalls.h"
#include "tests/support/WriteBack.h"

namespace kalvern::test {
namespace {

using namespace gcontacts;

const std::string Feeds = "https://www.google.com/m8/feeds/";
const std::string ReadContacts = "GET " + Feeds + "contacts/default/full?key=KEY&max-results=5000&v=3.0";
const std::string Atom = "Content-Type: application/atom+xml;";
const TLines CreateHeaders = {BearerHeader, Atom, "charset: UTF-8", "type: feed"};
// With If-Match: * the write applies to whatever version the service holds, so an update does not
// depend on the etag that was read.
const TLines UpdateHeaders = {BearerHeader, Atom, "If-Match: *", "charset: UTF-8", "type: feed"};
// A deletion travels as a POST with an empty body, and the override header is what makes it a
// deletion.
const TLines DeleteHeaders = {BearerHeader, "If-Match: *", "X-HTTP-Method-Override: DELETE"};

/// `text` with CR LF line breaks and with "GD" written out.
std::string Wire(std::string_view text) {
  // The raw strings here break their lines with a lone LF. Text that has CR LF already must not
  // pass through, or it would get CR CR LF. The capitals GD are replaced wherever they stand, as
  // in rel='GD#home', so a test value must not contain them.
  return ReplaceAll(ReplaceAll(text, "\n", "\r\n"), "GD", "http://schemas.google.com/g/2005");
}

// The suffix lands at the end of the gContact namespace: groups pass "#group", contacts pass
// nothing. The entry is left open, so the caller has to add its closing tag.
std::string Opening(const std::string& suffix = "") {
  return Wire(
      "<?xml version='1.0' encoding='UTF-8'?><entry xmlns='http://www.w3.org/2005/Atom' "
      "xmlns:gContact='http://schemas.google.com/contact/2008" +
      suffix + "' xmlns:batch='http://schemas.google.com/gdata/batch' xmlns:gd='GD'>");
}

// The model takes the last path segment as its ID just as it stands, c%401, without decoding it.
// Update then puts it into its address without encoding the percent sign a second time.
const std::string ID = "<id>http://www.google.com/m8/feeds/contacts/default/base/c%401</id>";
/// All that a contact holds, in the form in which it is written.
const std::string Ann = ID + Wire(R"(<content> a&lt;b &amp;amp; 5&#37; </content><gd:name>
<gd:namePrefix>Dr</gd:namePrefix>
<gd:givenName>Ann</gd:givenName>
<gd:additionalName>Zoë</gd:additionalName>
<gd:familyName>O'Hara</gd:familyName>
<gd:nameSuffix>Jr</gd:nameSuffix>
</gd:name>
<gContact:nickname>Annie</gContact:nickname>
<gContact:birthday when='--05-17'/>
<gd:organization rel='GD#other'><gd:orgName>Mill</gd:orgName><gd:orgTitle>Boss</gd:orgTitle></gd:organization><gd:email rel='GD#home' address='a%b@x' />
<gd:email label='100%' address='b@x' primary='true'/>
<gd:email rel='GD#other' address='c@x' />
<gd:im address='ann' protocol='GD#SKYPE' rel='GD#other'/>
<gd:im address='ann2' protocol='irc' rel='GD#other'/>
<gd:phoneNumber rel='GD#main' primary='true'>+1 2</gd:phoneNumber>
<gd:phoneNumber label='100&#37;' >3</gd:phoneNumber>
<gd:phoneNumber rel='GD#work_fax' >4</gd:phoneNumber>
<gd:structuredPostalAddress rel='GD#home' primary='true'>
<gd:street>Lane</gd:street>
<gd:neighborhood>Docks</gd:neighborhood>
<gd:pobox>7</gd:pobox>
<gd:postcode>1000</gd:postcode>
<gd:city>Cork</gd:city>
<gd:region>Munster</gd:region>
<gd:country>IE</gd:country>
</gd:structuredPostalAddress>
<gd:structuredPostalAddress label='Hut' >
<gd:formattedAddress>In the woods</gd:formattedAddress>
</gd:structuredPostalAddress>
<gContact:relation rel='parent'>Pat</gContact:relation>
<gContact:relation label='Coach'>Sam</gContact:relation>
<gContact:relation rel='friend'>Kim</gContact:relation>
<gContact:userDefinedField key='Size' value='38'/>
<gContact:website href='https://a.test/?a=1&amp;b=&#37;20' rel='home-page'/>
<gContact:website href='b' label='Shop'/>
<gContact:groupMembershipInfo href='http://www.google.com/m8/feeds/groups/me@x/base/6'/>
)");

// The id of the feed itself is read as OwnerName. The entry goes in as plain text, so a caller can
// close it and open another one to get two entries, as the test of the groups does.
std::string Feed(const std::string& entry) { return "<feed><id>me@x</id><entry>" + entry + "</entry></feed>"; }

class GContactsTest : public ServiceTest<TKoxQelGContacts> {
 protected:
  // The reference leads into Contacts, which the next read fills anew, so it must not be used
  // after that or after a Clear. A test that needs the contact for longer takes a copy.
  TGContact& Read(const std::string& entry) {
    Service.Expect(ReadContacts).Headers({BearerHeader, JSONHeader}).Reply(Feed(entry));
    Component.GetContacts();
    return Component.Contacts[0];
  }

  /// A contact that was read goes back in its own layout.
  void ExpectUpdate(const TGContact& contact, const std::string& entry) {
    // The address contains c%401, so the contact must have been read from an entry with the
    // constant ID. The expected body starts with the component's own opening, because the feeds
    // that Feed makes declare no namespaces to carry over.
    Service.Expect("PUT " + Feeds + "contacts/default/full/c%401?key=KEY&v=3.0").Headers(UpdateHeaders);
    EXPECT_EQ(Component.Update(contact), 200);
    EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(Opening() + entry + "</entry>"));
  }
};

TEST_F(GContactsTest, SignsInAndAcceptsAnEmptyAddressBook) {
  Service.Otherwise({200, "<html>No entry</html>"});
  EXPECT_FALSE(Component.Connect());
  EXPECT_THAT(Web.Destination(), HasSubstr("gmail.send+https%3A%2F%2Fwww.google.com%2Fm8%2Ffeeds&state="));
  Service.Expect("POST https://accounts.google.com/o/oauth2/token").Reply(R"({"access_token":"acc3ss"})");
  Service.Expect("GET <*>/userinfo<*>").Reply(R"({"id":"1","name":"Me"})");
  Callback({"code=c0de"});
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
  // A feed with an id and no entries is how an empty address book looks, and Connect must take it
  // as a success.
  Service.Expect(ReadContacts).Headers({BearerHeader, JSONHeader}).Reply("<feed><id>me@x</id></feed>");
  EXPECT_TRUE(Component.Connect());
}

TEST_F(GContactsTest, ReadsEveryField) {
  const auto& ann = Read("<title>Dr Ann</title>" + Ann);
  // Entities are decoded a single time: &amp;amp; in the entry gives &amp; in the notes and not a
  // bare ampersand. The spaces at both ends of the notes are kept.
  EXPECT_EQ(std::tie(ann.ID, ann.OwnerName, ann.Title, ann.Notes, ann.Nickname, ann.Company, ann.JobTitle),
            std::tuple("c%401", "me@x", "Dr Ann", " a<b &amp; 5% ", "Annie", "Mill", "Boss"));
  EXPECT_EQ(std::tie(ann.NamePrefix, ann.FirstName, ann.MiddleName, ann.LastName, ann.NameSuffix),
            std::tuple("Dr", "Ann", "Zoë", "O'Hara", "Jr"));
  // A label makes the kind custom. A rel that the model does not know falls back to a fixed kind:
  // 'other' reads as ftWork here, and below work_fax reads as ptMobile and friend as grSpouse. The
  // model's value then differs from the entry's, which writing back has to allow for.
  EXPECT_EQ(std::tie(ann.Emails[0].EmailType, ann.Emails[1].EmailType, ann.Emails[1].Primary, ann.Emails[2].EmailType),
            std::tuple(ftHome, ftCustom, true, ftWork));
  EXPECT_EQ(std::tie(ann.PhoneNumbers[0].PhoneType, ann.PhoneNumbers[1].CustomType, ann.PhoneNumbers[2].PhoneType),
            std::tuple(ptMain, "100%", ptMobile));
  const auto& home = ann.PostalAddresses[0];
  EXPECT_EQ(std::tie(home.Street, home.Neighborhood, home.POBox, home.PostCode, home.City, home.Region, home.Country),
            std::tuple("Lane", "Docks", "7", "1000", "Cork", "Munster", "IE"));
  EXPECT_EQ(ann.PostalAddresses[1].Address, "In the woods");
  EXPECT_EQ(std::tie(ann.Relations[0].Relation, ann.Relations[1].CustomRelation, ann.Relations[2].Relation),
            std::tuple(grParent, "Coach", grSpouse));
  // The protocol decides the kind: SKYPE from the schema gives itSkype, while the bare text irc is
  // kept as the custom type.
  EXPECT_EQ(std::tie(ann.InstantMessengers[0].InstantMessengerType, ann.InstantMessengers[1].CustomType),
            std::tuple(itSkype, "irc"));
  // A group's ID is the last segment of the membership's address, here 6.
  EXPECT_EQ(std::tie(ann.Websites[0].WebsiteType, ann.CustomItems[0].Key, ann.Groups[0].ID),
            std::tuple(wtHomePage, "Size", "6"));

  // The middle name is also accepted as middleName, a messenger without attributes reads as Google
  // Talk, and the label wins over the rel even when it is empty, so this e-mail is custom and not
  // home.
  const auto& odd =
      Read(Wire("<gd:name><gd:middleName>M</gd:middleName></gd:name><gd:im/><gd:email rel='GD#home' label=''/>"));
  EXPECT_EQ(std::tie(odd.MiddleName, odd.InstantMessengers[0].InstantMessengerType, odd.Emails[0].EmailType),
            std::tuple("M", itGoogleTalk, ftCustom));

  // The refused reply contains a good contact. It must not be taken, and the contacts read before
  // are gone as well.
  Service.Expect(ReadContacts).Reply(401, Feed(Ann));
  Component.GetContacts();
  EXPECT_EQ(Component.Contacts.Count(), 0);
}

TEST_F(GContactsTest, WritesBackWhatItReadAndOnlyWhatChanged) {
  TGContact copy;
  copy.Assign(Read(Ann));
  // With the source cleared, the copy has to manage with what Assign gave it.
  Component.Contacts.Clear();
  copy.Nickname = "Nan";
  auto expected = ReplaceAll(Ann, "Annie", "Nan");
  ExpectUpdate(copy, expected);
  // The relation was read as grSpouse, yet the first update sent friend, because nobody had set
  // it. Setting grSister does replace it. The new nickname is still in the expected text, as an
  // update does not put the contact back to what was read.
  copy.Relations[2].Relation = grSister;
  ExpectUpdate(copy, ReplaceAll(expected, "friend", "sister"));

  // There are no name parts here, so the full name is the whole name and has to go back.
  const auto undivided = ID + Wire("<gd:name>\n<gd:fullName>The Mill</gd:fullName>\n</gd:name>\n");
  auto& mill = Read(undivided);
  ExpectUpdate(mill, undivided);
  // Once a part is set, the full name is left out: "The Mill" beside the family name Miller would
  // give two names that disagree.
  mill.LastName = "Miller";
  ExpectUpdate(mill, ID + Wire("<gd:name>\n<gd:familyName>Miller</gd:familyName>\n</gd:name>\n"));
}

/// A contact as Google sends it, with what the model does not hold: a second organization, an event, gender, hobby
/// and extended property, an e-mail's display name, a phone number's uri, the yomi of the name, the kinds of an
/// organization and of a messenger, the deleted mark of a membership and Google's spelling of its address.
const std::string FullContact = R"(<entry gd:etag='"Qn8_fDVSLit7I2A9XRZTFEgPRwU."'>
<id>http://www.google.com/m8/feeds/contacts/me%40x/base/c%401</id>
<updated>2014-05-06T10:00:00.000Z</updated><app:edited>2014-05-06T10:00:00.000Z</app:edited>
<category scheme='http://schemas.google.com/g/2005#kind' term='http://schemas.google.com/contact/2008#contact'/>
<title>Ann Lee</title><content type='text'>Met in Cork</content>
<link rel='self' type='application/atom+xml' href='https://www.google.com/m8/feeds/contacts/me%40x/full/c%401'/>
<gd:name><gd:fullName yomi='アン・リー'>Ann Lee</gd:fullName><gd:givenName yomi='アン'>Ann</gd:givenName>
<gd:familyName yomi='リー'>Lee</gd:familyName></gd:name>
<gContact:nickname>Annie</gContact:nickname><gContact:birthday when='1980-05-17'/>
<gd:organization rel='http://schemas.google.com/g/2005#work' primary='true'><gd:orgName>Mill</gd:orgName>
<gd:orgTitle>Boss</gd:orgTitle><gd:orgDepartment>Sales</gd:orgDepartment></gd:organization>
<gd:organization rel='http://schemas.google.com/g/2005#other'><gd:orgName>Choir</gd:orgName></gd:organization>
<gContact:event rel='anniversary'><gd:when startTime='2005-06-06'/></gContact:event>
<gContact:gender value='female'/><gContact:hobby>Sailing</gContact:hobby><gd:extendedProperty name='crm' value='42'/>
<gd:email rel='http://schemas.google.com/g/2005#work' address='ann@mill.test' displayName='Ann Lee' primary='true'/>
<gd:email label='Old' address='ann@old.test'/>
<gd:im address='ann' protocol='http://schemas.google.com/g/2005#SKYPE' rel='http://schemas.google.com/g/2005#home'/>
<gd:phoneNumber rel='http://schemas.google.com/g/2005#mobile' uri='tel:+353-1-234' primary='true'>+353 1 234</gd:phoneNumber>
<gd:phoneNumber rel='http://schemas.google.com/g/2005#work_fax'>+353 1 999</gd:phoneNumber>
<gd:structuredPostalAddress rel='http://schemas.google.com/g/2005#home'><gd:formattedAddress>1 Lane
Cork</gd:formattedAddress><gd:street>1 Lane</gd:street><gd:city>Cork</gd:city><gd:country code='IE'>Ireland</gd:country>
</gd:structuredPostalAddress>
<gContact:relation rel='friend'>Kim</gContact:relation><gContact:userDefinedField key='Size' value='38'/>
<gContact:website href='https://ann.test' rel='blog' primary='true'/>
<gContact:groupMembershipInfo deleted='false' href='http://www.google.com/m8/feeds/groups/me%40x/base/6'/>
<gContact:groupMembershipInfo deleted='true' href='http://www.google.com/m8/feeds/groups/me%40x/base/8'/>
</entry>)";
// The feed declares the namespaces and the entry does not. An entry that is sent alone has to
// declare them itself, or its prefixes app, gd and gContact would be unbound.
const std::string FullFeed =
    "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:app='http://www.w3.org/2007/app' "
    "xmlns:gContact='http://schemas.google.com/contact/2008' "
    "xmlns:gd='http://schemas.google.com/g/2005'><id>me@x</id>" +
    FullContact + "</feed>";

TEST_F(GContactsTest, WritesBackAllThatItReadWithOnlyTheChangedFieldChanged) {
  // The full name repeats the parts, so the rows that change a part expect it to be dropped. The
  // yomi of the parts stays.
  const std::string name = "<gd:fullName yomi='アン・リー'>Ann Lee</gd:fullName>";
  // The formatted address repeats the street and the city, and it is dropped likewise when a part
  // of the address changes.
  const std::string formatted = "<gd:formattedAddress>1 Lane\nCork</gd:formattedAddress>";
  // Two rows set a kind to the value that it already shows: work_fax reads as ptMobile and friend
  // as grSpouse, yet assigning just these values must write mobile and spouse. So the assignment
  // counts and not a difference in value, and a mere comparison would miss both. In the row of the
  // country, <*> stands for the text between two pieces, which remains. A membership that is new
  // or has a new ID gets an address with the owner as read, me@x, while untouched ones keep
  // me%40x.
  const TWriteBackRow<TGContact> rows[] = {
      {"nothing", [](auto&) {}, "<title>", "<title>"},
      {"Notes", [](auto& c) { c.Notes = "Met in Dublin"; }, "Met in Cork", "Met in Dublin"},
      {"FirstName", [](auto& c) { c.FirstName = "Anne"; }, name + "<gd:givenName yomi='アン'>Ann<",
       "<gd:givenName yomi='アン'>Anne<"},
      {"LastName", [](auto& c) { c.LastName = "Li"; },
       name + "<gd:givenName yomi='アン'>Ann</gd:givenName>\n"
              "<gd:familyName yomi='リー'>Lee<",
       "<gd:givenName yomi='アン'>Ann</gd:givenName><gd:familyName yomi='リー'>Li<"},
      {"MiddleName", [](auto& c) { c.MiddleName = "Zoë"; },
       name + "<gd:givenName yomi='アン'>Ann</gd:givenName>\n"
              "<gd:familyName yomi='リー'>Lee</gd:familyName>",
       "<gd:givenName yomi='アン'>Ann</gd:givenName><gd:familyName yomi='リー'>Lee</gd:familyName>"
       "<gd:additionalName>Zoë</gd:additionalName>"},
      {"Nickname", [](auto& c) { c.Nickname = "Nan"; }, "Annie", "Nan"},
      {"BirthDay",
       [](auto& c) {
         // The new date goes into the element that was read. Dates without a year have a test of
         // their own below.
         c.BirthDay = {1981, 5, 17};
       },
       "1980-05-17", "1981-05-17"},
      {"BirthDay cleared", [](auto& c) { c.BirthDay = {}; }, "<gContact:birthday when='1980-05-17'/>", ""},
      {"Company", [](auto& c) { c.Company = "Works"; }, ">Mill<", ">Works<"},
      {"JobTitle", [](auto& c) { c.JobTitle = "Chief"; }, ">Boss<", ">Chief<"},
      // A member that describes a value goes with it: the display name of the address, the uri of the number, the
      // code of the country.
      {"Emails[0].Address", [](auto& c) { c.Emails[0].Address = "ann@works.test"; },
       "address='ann@mill.test' displayName='Ann Lee'", "address='ann@works.test'"},
      {"Emails[0].Primary", [](auto& c) { c.Emails[0].Primary = false; }, "displayName='Ann Lee' primary='true'",
       "displayName='Ann Lee'"},
      {"Emails[1].EmailType", [](auto& c) { c.Emails[1].EmailType = ftWork; }, "label='Old' address='ann@old.test'",
       "address='ann@old.test' rel='http://schemas.google.com/g/2005#work'"},
      {"Emails, one deleted", [](auto& c) { c.Emails.Delete(0); },
       "<gd:email rel='http://schemas.google.com/g/2005#work' address='ann@mill.test' displayName='Ann Lee' "
       "primary='true'/>",
       ""},
      {"InstantMessengers[0].ID", [](auto& c) { c.InstantMessengers[0].ID = "ann.lee"; }, "address='ann'",
       "address='ann.lee'"},
      {"PhoneNumbers[0].Number", [](auto& c) { c.PhoneNumbers[0].Number = "+353 1 235"; },
       "uri='tel:+353-1-234' primary='true'>+353 1 234<", "primary='true'>+353 1 235<"},
      {"PhoneNumbers[0].PhoneType", [](auto& c) { c.PhoneNumbers[0].PhoneType = ptHome; }, "#mobile' uri",
       "#home' uri"},
      {"PhoneNumbers[1].PhoneType, the first value", [](auto& c) { c.PhoneNumbers[1].PhoneType = ptMobile; },
       "#work_fax", "#mobile"},
      {"PostalAddresses[0].City", [](auto& c) { c.PostalAddresses[0].City = "Cobh"; },
       formatted + "<gd:street>1 Lane</gd:street><gd:city>Cork<", "<gd:street>1 Lane</gd:street><gd:city>Cobh<"},
      {"PostalAddresses[0].Country", [](auto& c) { c.PostalAddresses[0].Country = "France"; },
       formatted + "<*><gd:country code='IE'>Ireland<", "<*><gd:country>France<"},
      {"Relations[0].Relation, the first value", [](auto& c) { c.Relations[0].Relation = grSpouse; }, "'friend'",
       "'spouse'"},
      {"CustomItems[0].Value", [](auto& c) { c.CustomItems[0].Value = "40"; }, "'38'", "'40'"},
      {"Websites[0].URL", [](auto& c) { c.Websites[0].URL = "https://lee.test"; }, "https://ann.test",
       "https://lee.test"},
      {"Groups", [](auto& c) { c.Groups.Add().ID = "7"; }, "base/8'/>",
       "base/8'/><gContact:groupMembershipInfo href='http://www.google.com/m8/feeds/groups/me@x/base/7'/>"},
      {"Groups[0].ID", [](auto& c) { c.Groups[0].ID = "7"; },
       "deleted='false' href='http://www.google.com/m8/feeds/groups/me%40x/base/6'",
       "href='http://www.google.com/m8/feeds/groups/me@x/base/7'"},
      {"Groups, one deleted", [](auto& c) { c.Groups.Delete(0); },
       "<gContact:groupMembershipInfo deleted='false' href='http://www.google.com/m8/feeds/groups/me%40x/base/6'/>",
       ""},
  };
  // The namespaces that the feed declared for the entry, and the one that the entry's writer adds.
  const auto declared = [](const std::string& entry) {
    // The pattern is the end of the etag: a full stop, a double quote and the apostrophe that
    // closes the attribute. It occurs in the opening tag alone, so the declarations land there and
    // nowhere else. An etag with another ending would need another pattern.
    return ReplaceAll(
        entry, ".\"'>",
        ".\"' xmlns='http://www.w3.org/2005/Atom' xmlns:app='http://www.w3.org/2007/app' "
        "xmlns:gContact='http://schemas.google.com/contact/2008' xmlns:gd='http://schemas.google.com/g/2005' "
        "xmlns:batch='http://schemas.google.com/gdata/batch'>");
  };
  for (const auto& row : rows) {
    // Each row starts from a fresh read, because changes made to one contact would otherwise add
    // up from row to row.
    Service.Expect(ReadContacts).Reply(FullFeed);
    Component.GetContacts();
    auto& contact = Component.Contacts[0];
    row.Change(contact);
    Service.Expect("PUT " + Feeds + "contacts/default/full/c%401?key=KEY&v=3.0");
    Component.Update(contact);
    // The row's change is applied to the entry before the declarations are added, and the whole
    // bodies are compared, so a side effect on another field fails the row too.
    EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(declared(Changed(FullContact, row)))) << row.Field;
  }
}

TEST_F(GContactsTest, LosesNothingOfAContactThatItWritesBackUnchanged) {
  Service.Expect(ReadContacts).Reply(FullFeed);
  Component.GetContacts();
  TGContact copy;
  // The copy is filled from the contact as it was read, before either update. It must bring along
  // the parts of the entry that have no field in the model.
  copy.Assign(Component.Contacts[0]);
  Service.Expect("PUT <*>");
  Service.Expect("PUT <*>");
  Component.Update(Component.Contacts[0]);
  Component.Update(copy);
  const auto requests = Service.Requests();
  // Request 0 is the read, so the updates of the contact and of its copy are 1 and 2.
  EXPECT_THAT(LostXML(FullContact, requests[1].Body), IsEmpty());
  EXPECT_THAT(LostXML(FullContact, requests[2].Body), IsEmpty());
}

// An application reads a kind and a birthday as the plain enumeration and date that they are.
int KindNumber(TGPhoneType Type) { return static_cast<int>(Type); }
std::int64_t Seconds(TDateTime Date) { return Date.Unix(); }

// A kind and a birthday take note of being set, as the write-back tests show, but code that uses
// them must not notice. Conversion, comparison, switch and arithmetic have to work as with the
// plain types, and much of this is already proved when the test compiles.
TEST(GContactsModel, KindsAndBirthDaysReadAsTheirPlainTypes) {
  TGPhoneNumber phone;
  phone.PhoneType = ptHome;
  EXPECT_EQ(static_cast<int>(phone.PhoneType), 2);
  EXPECT_EQ(KindNumber(phone.PhoneType), 2);
  // The member has to compare on either side of the operator, with no cast by the caller.
  EXPECT_TRUE(phone.PhoneType == ptHome && ptHome == phone.PhoneType && phone.PhoneType != ptWork);
  EXPECT_TRUE(phone.PhoneType < ptMain);
  const auto word = [](TGPhoneType type) {
    switch (type) {
      case ptHome:
        return "home";
      default:
        return "other";
    }
  };
  // This switch takes the member itself, while the one in the lambda gets a value that was
  // converted on the way in.
  switch (phone.PhoneType) {
    case ptHome:
      break;
    default:
      ADD_FAILURE();
  }
  EXPECT_STREQ(word(phone.PhoneType), "home");
  TGEmail email, other;
  // Home is 2 among the phone types and 1 among the field types, so the number has to be lowered
  // by one before it is cast.
  other.EmailType = static_cast<TGFieldType>(static_cast<int>(phone.PhoneType) - 1);
  // Assigning one member to another takes a different path from assigning an enumerator, and it
  // must carry the value over as well.
  email.EmailType = other.EmailType;
  EXPECT_EQ(email.EmailType, ftHome);

  TGContact contact;
  // An unset birthday is false in a condition, so a caller need not compare it with an empty date.
  EXPECT_FALSE(contact.BirthDay);
  contact.BirthDay = {1980, 5, 17};
  EXPECT_TRUE(contact.BirthDay && contact.BirthDay > TDateTime() && contact.BirthDay == TDateTime(1980, 5, 17));
  EXPECT_EQ(contact.BirthDay.Fields().Year, 1980);
  EXPECT_EQ(Seconds(contact.BirthDay), contact.BirthDay.Unix());
  EXPECT_EQ(contact.BirthDay + std::chrono::days(1), TDateTime(1980, 5, 18));
}

TEST_F(GContactsTest, KeepsBirthdaysWithAndWithoutAYear) {
  const auto entry = [](const std::string& when) { return ID + "<gContact:birthday when='" + when + "'/>\r\n"; };
  // The year 1800 marks a birthday without a year, so --12-31 reads as 31 December 1800. For
  // --02-29 there is no such date, because 1800 was not a leap year, and it reads as empty, as do
  // the impossible 30 February and the text x.
  const std::pair<const char*, TDateTime> cases[] = {
      {"1980-11-25", {1980, 11, 25}}, {"--12-31", {1800, 12, 31}}, {"--02-29", {}}, {"1980-02-30", {}}, {"x", {}}};
  for (const auto& [when, date] : cases) {
    const auto& contact = Read(entry(when));
    EXPECT_EQ(contact.BirthDay, date) << when;
    // An untouched birthday goes back as it came, even one that reads as empty. Otherwise an
    // update of some other field would delete a birthday on 29 February.
    ExpectUpdate(contact, entry(when));
  }
  auto& contact = Read(entry("--12-31"));
  // The rule works in the other direction too: a date in 1800 is written without its year, as
  // --01-02, and one in 1975 in full.
  contact.BirthDay = {1800, 1, 2};
  ExpectUpdate(contact, entry("--01-02"));
  contact.BirthDay = {1975, 1, 2};
  ExpectUpdate(contact, entry("1975-01-02"));
  // Clearing takes away the whole element and not just its value, so nothing but the ID is left of
  // the entry.
  contact.BirthDay = {};
  ExpectUpdate(contact, ID);
  // One that reads as none goes back until the caller clears it.
  for (const char* when : {"--02-29", "1980-02-30"}) {
    auto& unreadable = Read(entry(when));
    // The birthday reads as empty before and after this line, yet the assignment must count as a
    // change. It is the one thing that tells a caller who clears the date from one who leaves it
    // alone.
    unreadable.BirthDay = {};
    ExpectUpdate(unreadable, ID);
  }
}

TEST_F(GContactsTest, NoValueChangesTheShapeOfAnEntry) {
  auto& ann = Read(Ann);
  // The tuple holds references, so one list serves to set the fields and to compare them. It mixes
  // fields written as element content with fields written as attribute values, which need
  // different characters escaped.
  const auto texts = [](TGContact& c) {
    return std::tie(c.Notes, c.FirstName, c.Company, c.Emails[1].Address, c.Emails[1].CustomType,
                    c.InstantMessengers[1].ID, c.InstantMessengers[1].CustomType, c.PhoneNumbers[1].Number,
                    c.PhoneNumbers[1].CustomType, c.PostalAddresses[1].CustomType, c.Relations[1].CustomRelation,
                    c.CustomItems[0].Key, c.CustomItems[0].Value, c.Websites[1].URL, c.Websites[1].CustomType);
  };
  // The fold assigns to every field in the tuple. The added '/> would close an attribute and its
  // element if it were written without escaping.
  std::apply([](auto&... text) { ((text = Tricky + "'/>"), ...); }, texts(ann));
  TGContact back;
  // Writing, parsing and reading again must give the same texts. An unescaped character would
  // break the entry's structure or change the field that it stands in.
  back.FromXML(TXMLElement::Parse(ann.ToXML().Text()));
  EXPECT_EQ(texts(back), texts(ann));
}

TEST_F(GContactsTest, AddsAndDeletesAContact) {
  auto& contact = Component.Contacts.Add();
  // The full name is not in the expected body, where the name element is empty. The group added
  // below is missing there too.
  contact.FullName = "Never sent";
  // Both e-mails are marked as primary, but the expected body has the mark on the first one alone.
  // The phone number belongs to another list and keeps its own.
  contact.Emails.Add().Primary = contact.Emails.Add().Primary = contact.PhoneNumbers.Add().Primary = true;
  contact.Groups.Add().ID = "6";
  const auto created = "<entry>" + ID + "</entry>";
  // Without an ID the entry's id ends at base/. The reply contains an ID in spite of its status
  // 400, so the checks below show that the status decides whether it is taken.
  Service.Expect("POST " + Feeds + "contacts/default/full?key=KEY&v=3.0")
      .Headers(CreateHeaders)
      .Body(Opening() + Wire(R"(<id>http://www.google.com/m8/feeds/contacts/default/base/</id><gd:name>
</gd:name>
<gd:email rel='GD#work' address='' primary='true'/>
<gd:email rel='GD#work' address='' />
<gd:phoneNumber rel='GD#mobile' primary='true'></gd:phoneNumber>
</entry>)"))
      .Reply(400, created);
  EXPECT_EQ(Component.Add(contact), 400);
  EXPECT_EQ(contact.ID, "");
  Service.Expect("POST <*>").Reply(201, created);
  EXPECT_EQ(Component.Add(contact), 201);
  // The new ID is set in the very object that was passed in, so Find returns its address.
  EXPECT_EQ(Component.Contacts.Find("c%401"), &contact);

  // The ID is encoded as a single path segment, so a slash, a question mark, a hash or a line
  // break in it cannot alter the path, the query or the headers. An escape such as the one in
  // c%401 stays as it is.
  contact.ID = "../a?b#\r\n";
  Service.Expect("POST " + Feeds + "contacts/default/full/..%2Fa%3Fb%23%0D%0A?key=KEY&v=3.0")
      .Headers(DeleteHeaders)
      .Body("");
  Component.Delete(contact);
  // Delete leaves the contact in the list, unlike DeleteGroup, which removes its group once it is
  // gone.
  EXPECT_EQ(Component.Contacts.Count(), 1);
}

TEST_F(GContactsTest, ReadsReplacesAndDeletesAPhoto) {
  // The address goes into the feed in the form that leads to the test's service, and
  // Service.Public turns it back for the comparison.
  const auto href = Service.Local("https://www.google.com/m8/feeds/photos/media/default/c%401");
  const auto link = "<link rel='http://schemas.google.com/contacts/2008/rel#photo' href='" + href + "'";
  // A photo link without an etag means that there is no photo, so the address is empty.
  EXPECT_EQ(Read(link + "/>").ImageURL(), "");
  // The self link has an etag too, so the rel has to decide which link is the photo's.
  const auto& contact = Read(ID + link + " gd:etag='1'/><link rel='self' href='no' gd:etag='1'/>");
  EXPECT_EQ(Service.Public(contact.ImageURL()),
            "https://www.google.com/m8/feeds/photos/media/default/c%401?access_token=acc3ss");
  // A copy that stands outside the component has no token to add and gives the bare address.
  EXPECT_EQ(TGContact(contact).ImageURL(), href);

  const auto photo = Feeds + "photos/media/default/c%401?key=KEY&v=3.0";
  // No request is expected for a file that cannot be read. An empty body sent in its place would
  // overwrite the present photo.
  Component.UpdateImage(contact, Folder.Path("missing.png"));
  Service.Expect("PUT " + photo)
      .Headers({BearerHeader, "Content-Type: image/*", "If-Match: *", "Content-Type: application/octet-stream",
                "Content-Transfer-Encoding: binary"})
      .Body("pixels");
  Component.UpdateImage(contact, Folder.Write("a.png", "pixels"));
  Service.Expect("POST " + photo).Headers(DeleteHeaders).Body("");
  Component.DeleteImage(contact);
  // Cutting off the closing apostrophe lets ?v=3 be added inside the attribute. The address then
  // has a query already, so the token must be joined with & and not with a second question mark.
  const auto& withQuery = Read(ID + link.substr(0, link.size() - 1) + "?v=3' gd:etag='1'/>");
  EXPECT_EQ(Service.Public(withQuery.ImageURL()),
            "https://www.google.com/m8/feeds/photos/media/default/c%401?v=3&access_token=acc3ss");
}

TEST_F(GContactsTest, ReadsAddsAndRenamesGroups) {
  // The text given to Feed closes the first entry and opens a second, so two groups are read: 5
  // without a title, and 6, named Kin.
  Service.Expect("GET " + Feeds + "groups/default/full?key=KEY&max-results=5000&v=3.0")
      .Headers({BearerHeader, JSONHeader, "GData-Version: 3.0"})
      .Reply(Feed("<id>x/5</id></entry><entry><id>x/6</id><title>Kin</title>"));
  Component.GetContactGroups();
  EXPECT_EQ(Component.Groups.Find("6")->Summary, "Kin");

  // The title is added after Wire has run, because it is passed in its written form: the CR as
  // &#13; and the LF after it as a lone LF. A raw CR LF would not do in the title, as an XML
  // parser turns it into a single LF.
  const auto entry = [](const std::string& title) {
    return Opening("#group") + Wire(R"(<category scheme="GD#kind" term="http://schemas.google.com/contact/2008#group"/>
<title type="text">)") +
           title + "</title>\r\n</entry>";
  };
  const std::string created = "<entry><id>x/6</id><title>Kin</title></entry>";
  TGGroup group{"", Tricky};
  Service.Expect("POST " + Feeds + "groups/default/full?key=KEY&v=3.0")
      .Headers(CreateHeaders)
      .Body(entry("a\"b'&amp;c/d%e+&#13;\nä&lt;"))
      .Reply(403, created);
  // The 403 comes with a good entry, which must not make the group count as added.
  Component.AddGroup(group);
  EXPECT_EQ(Component.Groups.IndexOf(group), -1);
  Service.Expect("POST <*>").Reply(201, created);
  Component.AddGroup(group);
  // The reply gives the group the ID 6, and it is found at index 1, where the group with that ID
  // already stood after the read.
  EXPECT_EQ(Component.Groups.IndexOf(group), 1);
  // A group that was never read sends the writer's entry alone.
  Service.Expect("PUT " + Feeds + "groups/default/full/6?key=KEY&v=3.0").Headers(UpdateHeaders).Body(entry("Kin"));
  Component.UpdateGroup({"6", "Kin"});
}

/// A group as Google sends it, with what the model does not hold: its content, extended properties (one of them XML
/// in no namespace) and links.
const std::string FullGroup = R"(<entry gd:etag='"Rn05fDVSLyp7ImA9WxRbGEUORQM."'>
<id>http://www.google.com/m8/feeds/groups/me%40x/base/6</id>
<updated>2014-05-06T10:00:00.000Z</updated><app:edited>2014-05-06T10:00:00.000Z</app:edited>
<category scheme='http://schemas.google.com/g/2005#kind' term='http://schemas.google.com/contact/2008#group'/>
<title>Kin</title><content>Family and in-laws</content>
<link rel='self' type='application/atom+xml' href='https://www.google.com/m8/feeds/groups/me%40x/full/6'/>
<link rel='edit' type='application/atom+xml' href='https://www.google.com/m8/feeds/groups/me%40x/full/6'/>
<gd:extendedProperty name='more info about the group'><info xmlns=''>Nice people.</info></gd:extendedProperty>
<gd:extendedProperty name='color' value='teal'/>
</entry>)";

TEST_F(GContactsTest, WritesBackAllOfAGroupThatItReadWithOnlyItsTitleChanged) {
  // The written title names its type, the one that Atom assumes for a title without one.
  const TWriteBackRow<TGGroup> rows[] = {
      {"nothing", [](auto&) {}, "<title>", "<title type='text'>"},
      {"Summary", [](auto& g) { g.Summary = "Kith & kin"; }, "<title>Kin<", "<title type='text'>Kith &amp; kin<"},
      {"Summary cleared", [](auto& g) { g.Summary.clear(); }, "<title>Kin</title>", "<title type='text'/>"},
  };
  // The pattern is again the end of the etag, so the declarations from the feed are expected in
  // the entry's opening tag.
  const auto declared =
      ReplaceAll(FullGroup, ".\"'>",
                 ".\"' xmlns='http://www.w3.org/2005/Atom' xmlns:app='http://www.w3.org/2007/app' "
                 "xmlns:gContact='http://schemas.google.com/contact/2008' xmlns:gd='http://schemas.google.com/g/2005' "
                 "xmlns:batch='http://schemas.google.com/gdata/batch'>");
  for (const auto& row : rows) {
    Service.Expect("GET " + Feeds + "groups/default/full?key=KEY&max-results=5000&v=3.0")
        .Reply(
            "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:app='http://www.w3.org/2007/app' "
            "xmlns:gContact='http://schemas.google.com/contact/2008' "
            "xmlns:gd='http://schemas.google.com/g/2005'><id>me@x</id>" +
            FullGroup + "</feed>");
    Component.GetContactGroups();
    // A copy goes back as whole as the group itself.
    auto group = Component.Groups[0];
    // The change is made to the copy while the component's group stays as it was read, so the body
    // shows that the copy alone carries the whole entry.
    row.Change(group);
    Service.Expect("PUT " + Feeds + "groups/default/full/6?key=KEY&v=3.0").Headers(UpdateHeaders);
    Component.UpdateGroup(group);
    EXPECT_EQ(XMLLines(Service.Requests().back().Body), XMLLines(Changed(declared, row))) << row.Field;
  }
}

TEST_F(GContactsTest, FreesAGroupOnlyWhenItIsGone) {
  // With 404 and 410 the group no longer exists at the service, which is what a deletion is after,
  // so they count like 200. After 403 or 500 it may still be there and has to stay in the list.
  for (const auto& [status, gone] : {std::pair{200, true}, {404, true}, {410, true}, {403, false}, {500, false}}) {
    // A failed deletion leaves its group behind, which would spoil the count of the next turn.
    Component.Groups.Clear();
    Service.Expect("POST " + Feeds + "groups/default/full/6?key=KEY&v=3.0").Headers(DeleteHeaders).Reply(status);
    // What is passed is the group in the list and not a copy of it, so after a result of true the
    // reference must not be used again.
    EXPECT_EQ(Component.DeleteGroup(Component.Groups.Add() = {"6", "Kin"}), gone) << status;
    EXPECT_EQ(Component.Groups.Count(), gone ? 0 : 1) << status;
  }
}

TEST_F(GContactsTest, TellsWhyEachCallFailed) {
  TGContact contact;
  contact.ID = "c%401";  // as Add reads it
  // The reply to AddGroup has the ID 6 as well, so the addresses that end in /6 fit before and
  // after that row.
  TGGroup group{"6", "Kin"};
  const auto entry = "<entry>" + ID + "</entry>";
  const auto groups = Feeds + "groups/default/full";
  // A row holds the call's name, its request, the reply with which it succeeds and the call
  // itself. Creating succeeds with 201 here, the others with 200. The rows share one contact and
  // one group, so no reply may give them an ID that differs from the one in the addresses.
  const TCallRow calls[] = {
      {"GetContacts", ReadContacts, {200, Feed(Ann)}, [&] { Component.GetContacts(); }},
      {"GetContactGroups",
       "GET " + groups + "?key=KEY&max-results=5000&v=3.0",
       {200, Feed("<id>x/6</id>")},
       [&] { Component.GetContactGroups(); }},
      {"Add", "POST " + Feeds + "contacts/default/full?key=KEY&v=3.0", {201, entry}, [&] { Component.Add(contact); }},
      {"Update",
       "PUT " + Feeds + "contacts/default/full/c%401?key=KEY&v=3.0",
       {200, entry},
       [&] { Component.Update(contact); }},
      {"AddGroup",
       "POST " + groups + "?key=KEY&v=3.0",
       {201, "<entry><id>x/6</id><title>Kin</title></entry>"},
       [&] { Component.AddGroup(group); }},
      {"UpdateGroup", "PUT " + groups + "/6?key=KEY&v=3.0", {200, entry}, [&] { Component.UpdateGroup(group); }},
  };
  ExpectEachFailureTold(Component, calls, AndProxyPage(GoogleAtomFailures));
  // These have no result to tell Google's answer from another 2xx.
  const auto photo = Feeds + "photos/media/default/c%401?key=KEY&v=3.0";
  // UpdateImage sends no request unless it can read its file, so the row needs one that exists.
  const auto file = Folder.Write("a.png", "pixels");
  const TCallRow unread[] = {
      {"Delete",
       "POST " + Feeds + "contacts/default/full/c%401?key=KEY&v=3.0",
       {200},
       [&] { Component.Delete(contact); }},
      {"UpdateImage", "PUT " + photo, {200}, [&] { Component.UpdateImage(contact, file); }},
      {"DeleteImage", "POST " + photo, {200}, [&] { Component.DeleteImage(contact); }},
      {"DeleteGroup", "POST " + groups + "/6?key=KEY&v=3.0", {200}, [&] { Component.DeleteGroup(group); }},
  };
  ExpectEachFailureTold(Component, unread, GoogleAtomFailures);
  // This failure comes before any request is made, and the caller must still be told of it.
  ExpectUnreadFileTold(Component, Folder.Path("missing"),
                       [&] { Component.UpdateImage(contact, Folder.Path("missing")); });
}

TEST_F(GContactsTest, SurvivesHostileAnswers) {
  // The same answer goes to four calls, though it is made for GetContacts. The token calls thus
  // meet XML where they look for JSON, and the groups are read from a feed of contacts.
  SweepHostileAnswers(Feed(Ann), [&] {
    Component.TestTokens();
    Component.GetContacts();
    Component.GetContactGroups();
    Component.AccessTokenLifeTime();
  });
  // The reply is read into the object that was passed, so each call gets a newly added one that no
  // earlier answer has filled.
  SweepHostileAnswers("<entry>" + ID + "</entry>", [&] {
    Component.Add(Component.Contacts.Add());
    Component.AddGroup(Component.Groups.Add());
  });
}

}  // namespace
}  // namespace kalvern::test
