/*
 * Checks the Live contacts component against scripted answers: signing in, reading the contact
 * list, adding contacts, and what is left in the component when a call fails. A read replaces
 * Component.Items, whose members the tests then change and hand to Add.
 */
#include "kalvern/personal/livecontacts/VOVizodLiveContacts.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace livecontacts;

const std::string Contacts = "https://apis.live.net/v5.0/me/contacts";
// The second contact holds the awkward values: null for the name, gender and birthday, and the
// string "true" where a boolean belongs.
const std::string List = R"({"data":[{"id":"c1","first_name":"Zoë","last_name":"B","name":"Zoë B","gender":"female",
  "is_friend":true,"is_favorite":false,"user_id":"u1","birth_day":17,"birth_month":5},
  {"id":"c2","first_name":null,"gender":null,"is_friend":"true","birth_day":null}]})";

class LiveContactsTest : public ServiceTest<TKoxQelLiveContacts> {
 protected:
  // Queues the expectation first and then makes the call that uses it; status and answer are free,
  // so refusals go the same way.
  void Read(int status, const std::string& answer) {
    Service.Expect("GET " + Contacts + "/?access_token=acc3ss").Headers({}).Reply(status, answer);
    Component.GetContacts();
  }
};

TEST_F(LiveContactsTest, SignsInFromConnectToOnConnected) {
  Service.Otherwise({401});
  EXPECT_FALSE(Component.Connect());
  EXPECT_THAT(Web.Destination(),
              HasSubstr("scope=wl.basic%2Cwl.contacts_birthday%2Cwl.contacts_create%2Cwl.emails%2Cwl.offline_access&"));
  // One answer serves both the token request and the profile request, as it has an access_token as
  // well as an ID and a name. That is why this sign-in ends in "login ok".
  Service.Otherwise({200, R"({"access_token":"acc3ss","id":"7","name":"Al"})"});
  Callback({"code=c0de"}, "clientid");
  EXPECT_THAT(Events, ElementsAre("token", "connected", "login ok"));
}

TEST_F(LiveContactsTest, ReplacesTheListUnlessRefused) {
  // This item is there to be replaced. A count of 2 after both reads shows that the good listing
  // did not append to it, and that the refused one, though it carries an empty "data", did not
  // clear the list.
  Component.Items.Add();
  Read(200, List);
  Read(401, R"({"error":{"code":"request_token_expired"},"data":[]})");
  ASSERT_EQ(Component.Items.Count(), 2);
  const auto &zoe = Component.Items[0], &bare = Component.Items[1];
  EXPECT_EQ(std::tie(zoe.ID, zoe.FullName, zoe.UserID), std::tuple("c1", "Zoë B", "u1"));
  // The string "true" does not count as true, null gives geNotSpecified and 0, and the display
  // name falls back on the index from zero.
  EXPECT_EQ(std::tuple(bare.GetDisplayName(), bare.Gender, bare.IsFriend, bare.BirthDay),
            std::tuple("Item 1", geNotSpecified, false, 0));
  // The reference "bare" stays valid because SetItem copies into the existing item. The ID is
  // copied, the full name is not.
  Component.Items.SetItem(1, zoe);
  EXPECT_EQ(std::tie(bare.ID, bare.FullName), std::tuple("c1", ""));
}

TEST_F(LiveContactsTest, SendsWhatItReadAndWhatChanged) {
  Read(200, List);
  // Only the last name is changed. The body expected below leaves out the ID, the full name and
  // the user ID that were read.
  Component.Items[0].LastName = Tricky;
  Service.Expect("POST " + Contacts)
      .Headers({BearerHeader, JSONHeader})
      .Body("{\r\n    \"first_name\": \"Zoë\",\r\n    \"last_name\": \"" + TrickyInJSON +
            "\",\r\n    \"gender\": \"female\",\r\n    \"birth_day\": 17,\r\n    \"birth_month\": 5,\r\n"
            "    \"is_friend\": true,\r\n    \"is_favorite\": false\r\n}");
  Component.Add(Component.Items[0]);

  // A new contact, third in the list, sends "Item 2" as its first name. The unset gender is left
  // out, while an unset birthday is sent as 0.
  Service.Expect("POST " + Contacts).Body("<*>\"Item 2\",\r\n    \"last_name\": \"\",\r\n    \"birth_day\": 0,<*>");
  Component.Add(Component.Items.Add());
}

TEST_F(LiveContactsTest, TellsWhyACallFailed) {
  const auto reads = AndProxyPage(LiveFailures);
  const TCallRow gets[] = {
      {"GetContacts",
       "GET " + Contacts + "/?access_token=acc3ss",
       {200, List},
       [&] {
         Component.GetContacts();
         return Component.Items[0].ID;
       },
       "c1",
       "c1"},
      {"GetUserInfo",
       "GET https://apis.live.net/v5.0/me?access_token=acc3ss",
       {200, R"({"id":"7","name":"Al"})"},
       [&] {
         Component.GetUserInfo();
         return Component.Profile.ID;
       },
       "7",
       "7"},
  };
  ExpectEachFailureTold(Component, gets, reads);
  TLiveContactItem contact;
  // Add takes nothing from the answer: the reply gives an ID, yet the contact's own stays empty
  // after success as after failure.
  const TCallRow write = {"Add",
                          "POST " + Contacts,
                          {201, R"({"id":"contact.c9","first_name":""})"},
                          [&] {
                            Component.Add(contact);
                            return contact.ID;
                          },
                          "",
                          ""};
  ExpectEachFailureTold(Component, {&write, 1}, reads);
}

TEST_F(LiveContactsTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(List, [&] { Component.GetContacts(); });
}

}  // namespace
}  // namespace kalvern::test
