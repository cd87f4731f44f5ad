/*
 * Checks the LinkedIn component in two ways: profile parsing directly from JSON, and whole calls
 * through scripted requests and answers. The fixture's ExpectGet describes a read with its token
 * and JSON header, and the writes spell out their XML bodies. Because the component hands out
 * references to results it keeps, much of the testing is about state: what a refused, partial or
 * later answer, or a new login, leaves in those results. Expectations must be registered before
 * the call that uses them.
 */
#include <set>

#include "kalvern/social/linkedin/VOVizodLinkedIn.h"
#include "tests/support/FailedCalls.h"

namespace kalvern::test {
namespace {

using namespace linkedin;

const std::string Api = "https://api.linkedin.com/v1/";
const std::string Token = "oauth2_access_token=acc3ss";
// The body of a refusal. Several tests give it without naming a failure status, so the component
// has to recognise the refusal by its content.
const std::string Refusal = R"({"errorCode":0,"message":"Invalid access token.","status":401})";

// The field list that follows both people/~ and people/id=. It starts with a colon, which is why a
// colon inside a member ID has to be escaped.
const std::string ProfileFields =
    ":(id,first-name,last-name,maiden-name,formatted-name,picture-url,summary,industry,specialties,headline,"
    "num-connections,num-connections-capped,positions,location,current-share,site-standard-profile-request,"
    "public-profile-url,distance,email-address,last-modified-timestamp,proposal-comments,associations,honors,interests,"
    "publications,patents,languages,skills,certifications,educations,courses,volunteer,num-recommenders,"
    "recommendations-received,following,job-bookmarks,date-of-birth,member-url-resources,phone-numbers,im-accounts,"
    "main-address,group-memberships)";

// Contains cases that later checks rely on: an empty second position, types with no match such as
// "Home" and "other", a publication date and a birth date without a year, and a headline with the
// word errorCode in it. That headline must not make the answer look like a refusal.
const std::string Ann = R"({"id":"ann","firstName":"Änn","lastName":"Lee","formattedName":"Dr Lee","maidenName":null,
  "emailAddress":"mail","mainAddress":"street","headline":"fixes errorCode 5","industry":"IT","interests":"chess",
  "associations":"club","proposalComments":"ask","honors":"medal","pictureUrl":"picture","specialties":"C++",
  "summary":"short","publicProfileUrl":"page","numConnections":500,"numConnectionsCapped":true,"distance":2,
  "location":{"name":"Ghent","country":{"code":"be"}},"lastModifiedTimestamp":1394003289000,
  "dateOfBirth":{"month":3,"day":15},
  "languages":{"values":[{"id":1,"language":{"name":"Dutch"}}]},
  "skills":{"values":[{"id":2,"skill":{"name":"SQL"}}]},
  "positions":{"values":[{"id":3,"title":"Chief","isCurrent":true,"startDate":{"month":4,"year":2010},
    "endDate":{"month":5,"year":2012},"company":{"id":4,"name":"Acme","size":"11-50","industry":"Tools"}},{}]},
  "currentShare":{"id":"s5","comment":"look","timestamp":86400000,"author":{"id":"bo","firstName":"Bo","lastName":"Ek"},
    "content":{"description":"about","title":"News","submittedUrl":"link"}},
  "following":{"people":{"values":[{"id":8,"name":"Cy"}]},"industries":{"values":[{"id":7}]},
    "companies":{"values":[{"id":6}]}},
  "phoneNumbers":{"values":[{"phoneNumber":"555","phoneType":"work"},{"phoneType":"Home"}]},
  "imAccounts":{"values":[{"imAccountName":"al","imAccountType":"msn"},{"imAccountType":"other"}]},
  "publications":{"values":[{"id":9,"title":"Book","date":{"year":2001,"month":2,"day":3}},{"date":{"month":1,"day":1}}]},
  "patents":{"values":[{"id":10,"title":"Wheel","date":{"year":2004,"month":5,"day":6}}]},
  "certifications":{"values":[{"id":11,"name":"Pilot"}]},
  "courses":{"values":[{"id":12,"name":"Logic","number":"L1"}]},
  "volunteer":{"volunteerExperiences":{"values":[{"id":13,"role":"Cook","organization":{"name":"Aid"}}]}},
  "jobBookmarks":{"values":[{"isApplied":true,"savedTimestamp":1000,"job":{"id":14,"descriptionSnippet":"work",
    "active":true,"company":{"id":15,"name":"Beta"},"position":{"title":"Clerk"}}}]},
  "groupMemberships":{"values":[{"group":{"id":16,"name":"Fans"},"membershipState":{"code":"member"}}]},
  "recommendationsReceived":{"values":[{"id":17,"recommendationText":"good","recommendationType":{"code":"colleague"},
    "recommender":{"id":"di","firstName":"Di","lastName":"Fox"}}]}})";

// IDs and the region code are JSON numbers here but are compared as text, so 7 has to arrive as
// "7".
const std::string Acme = R"({"id":4,"name":"Acme","description":"tools","websiteUrl":"site","logoUrl":"logo",
  "ticker":"ACM","blogRssUrl":"blog","twitterId":"tw","companyType":{"name":"Public"},
  "employeeCountRange":{"name":"11-50"},"stockExchange":{"name":"NYSE"},
  "locations":{"values":[{"description":"HQ","address":{"street1":"s1","street2":"s2","city":"Ghent","state":"OV",
    "postalCode":"9000","regionCode":7,"countryCode":"be"},"contactInfo":{"phone1":"p1","phone2":"p2"}}]},
  "industries":{"values":[{"code":"55","name":"Tools"}]},"specialties":{"values":["saws","files"]}})";

const std::string Clerk = R"({"id":14,"description":"work","salary":"some","siteJobUrl":"page","active":true,
  "skillsAndExperience":"many","jobPoster":{"id":"bo","firstName":"Bo","lastName":"Ek","headline":"hires"},
  "company":{"id":15,"name":"Beta"},"position":{"title":"Clerk","experienceLevel":{"name":"Entry"},
    "industries":{"values":[{"code":"4","name":"IT"}]},"location":{"name":"Ghent","country":{"code":"be"}}}})";

const std::string Friends = R"({"values":[{"id":"bo","firstName":"Bo","lastName":"Ek","industry":"IT",
  "headline":"hires","pictureUrl":"picture"}]})";

// One answer serves all three searches. The totals 31, 32 and 33 differ so that a total taken from
// the wrong list is noticed.
const std::string Hits = R"({"people":{"_total":31,"values":[{"id":"bo","firstName":"Bo","lastName":"Ek"}]},
  "companies":{"_total":32,"values":[{"id":4,"name":"Acme"}]},
  "jobs":{"_total":33,"values":[{"id":14,"descriptionSnippet":"work","locationDescription":"Ghent",
    "position":{"title":"Clerk"},"company":{"id":15,"name":"Beta"}}]}})";

std::string Row(const auto&... texts) { return Join(TLines{texts...}, "|"); }

// Reads the JSON on top of the given profile, which is a copy of the caller's. Passing an already
// filled profile shows what a second answer keeps.
TLinkedInProfile Parsed(const std::string& json, TLinkedInProfile profile = {}) {
  profile.FromJSON(TJSONValue::Parse(json));
  return profile;
}

class LinkedInTest : public ServiceTest<TKoxQelLinkedIn> {
 protected:
  // Appends the token directly, so the resource must end in ? or &, or in a wildcard that covers
  // it. Returns the expectation so that the caller can add the reply.
  TExpectation& ExpectGet(const std::string& resource) {
    return Service.Expect("GET " + Api + resource + Token).Headers({"x-li-format: json"});
  }
};

TEST_F(LinkedInTest, SignsInFromConnectToOnConnected) {
  // Without a login Connect returns false and sends the browser to the authorization page. The
  // routing key travels in state here, and the redirect address stays the same for every login.
  EXPECT_FALSE(Component.Connect());
  EXPECT_EQ(Web.Destination(),
            "relay https://www.linkedin.com/uas/oauth2/authorization?response_type=code&client_id=KEY"
            "&scope=r_basicprofile r_emailaddress w_share&state=" +
                RoutingKey() + "&redirect_uri=https://app.test/");

  // Runs one complete login and returns the token held afterwards. The request is registered first
  // because the callback inside LoginAgain is what sends it.
  const auto redeem = [&](int status, const std::string& answer) {
    Service
        .Expect(
            "POST https://www.linkedin.com/uas/oauth2/accessToken?grant_type=authorization_code&code=c0de%26"
            "&redirect_uri=https://app.test/&client_id=KEY&client_secret=s3cret")
        .Headers({})
        .Body("")
        .Reply(status, answer);
    LoginAgain({"code=c0de&"});
    return Component.FToken_Access;
  };
  // Neither this callback nor the blank answer after it raises an event. The "denied" in the final
  // list therefore comes from the answer with status 400.
  Callback({"error=access_denied"});
  EXPECT_EQ(redeem(200, ""), "");
  EXPECT_THAT(Events, IsEmpty());
  EXPECT_EQ(redeem(400, R"({"error":"invalid_request"})"), "");
  EXPECT_EQ(redeem(200, R"({"access_token":"acc3ss"})"), "acc3ss");
  EXPECT_THAT(Events, ElementsAre("denied", "token", "connected"));

  // Connect tests the token by reading the member's own profile, so DefaultProfile is already
  // filled when it returns true.
  ExpectGet("people/~" + ProfileFields + "?").Reply(Ann);
  EXPECT_TRUE(Component.Connect());
  EXPECT_EQ(Component.DefaultProfile.Headline, "fixes errorCode 5");
}

TEST(LinkedInProfile, ReadsEveryMember) {
  const auto ann = Parsed(Ann);
  EXPECT_EQ(Row(ann.ID, ann.FirstName, ann.LastName, ann.FormattedName, ann.MaidenName, ann.EmailAddress,
                ann.MainAddress, ann.Industry, ann.Interests, ann.Associations, ann.ProposalComments, ann.Honors,
                ann.PictureURL, ann.Specialties, ann.Summary, ann.PublicProfileURL, ann.Location, ann.CountryCode),
            "ann|Änn|Lee|Dr Lee||mail|street|IT|chess|club|ask|medal|picture|C++|short|page|Ghent|be");
  // The timestamp is in milliseconds: 1394003289000 becomes 5 March 2014, 07:08:09. A birth date
  // without a year is stored under the year 1800.
  EXPECT_EQ(std::tie(ann.ConnectionsCount, ann.ConnectionsCapped, ann.Distance, ann.LastModified, ann.BirthDate),
            std::tuple(500, true, 2, TDateTime(2014, 3, 5, 7, 8, 9), TDateTime(1800, 3, 15)));

  const auto& chief = ann.Positions[0];
  // The company inside a position gives its industry as plain text, which becomes the first entry
  // of Industries. The empty position must not gain such an entry.
  EXPECT_EQ(Row(chief.ID, chief.Title, chief.Company.ID, chief.Company.CompanyName, chief.Company.Size,
                chief.Company.Industries[0].ObjectName),
            "3|Chief|4|Acme|11-50|Tools");
  EXPECT_EQ(std::tie(chief.IsCurrent, chief.StartMonth, chief.StartYear, chief.EndMonth, chief.EndYear),
            std::tuple(true, 4, 2010, 5, 2012));
  EXPECT_EQ(ann.Positions[1].Company.Industries.Count(), 0);

  const auto& share = ann.CurrentShare;
  EXPECT_EQ(Row(share.ID, share.Comment, share.Author.ID, share.Author.FirstName, share.Author.LastName,
                share.Description, share.Title, share.URL),
            "s5|look|bo|Bo|Ek|about|News|link");
  const auto& bookmark = ann.JobBookmarks[0];
  EXPECT_EQ(Row(bookmark.ID, bookmark.Description, bookmark.Company.CompanyName, bookmark.PositionTitle),
            "14|work|Beta|Clerk");
  EXPECT_TRUE(bookmark.IsApplied && bookmark.IsActive);
  // 86400000 milliseconds are one day, hence 2 January 1970, and 1000 are one second. Unlike a
  // birth date, a publication date without a year stays empty.
  EXPECT_THAT((std::vector{share.TimeStamp, bookmark.SavedTimestamp, ann.Publications[0].PublicationDate,
                           ann.Publications[1].PublicationDate, ann.Patents[0].PatentDate}),
              ElementsAre(TDateTime(1970, 1, 2), TDateTime(1970, 1, 1, 0, 0, 1), TDateTime(2001, 2, 3), TDateTime(),
                          TDateTime(2004, 5, 6)));

  // The answer lists people, industries and companies, but the result is ordered companies,
  // industries, people.
  EXPECT_EQ(Row(ann.Following[0].ID, ann.Following[1].ID, ann.Following[2].ObjectName), "6|7|Cy");
  // Types without a match fall back to a default: "Home" gives lpMobile and "other" gives liAIM.
  EXPECT_EQ(std::tie(ann.Following[0].ObjectType, ann.Following[1].ObjectType, ann.Following[2].ObjectType,
                     ann.PhoneNumbers[0].PhoneType, ann.PhoneNumbers[1].PhoneType, ann.IMAccounts[0].AccountType,
                     ann.IMAccounts[1].AccountType),
            std::tuple(loCompany, loIndustry, loPeople, lpWork, lpMobile, liWindowsLive, liAIM));
  EXPECT_EQ(Row(ann.Languages[0].LanguageName, ann.Skills[0].SkillName, ann.PhoneNumbers[0].PhoneNumber,
                ann.IMAccounts[0].AccountName, ann.Publications[0].PublicationTitle, ann.Patents[0].PatentTitle,
                ann.Certifications[0].CertificationName, ann.Courses[0].CourseName, ann.Courses[0].Number,
                ann.VolunteerExperience[0].Role, ann.VolunteerExperience[0].Organization, ann.Groups[0].ID,
                ann.Groups[0].GroupName, ann.Groups[0].MembershipState),
            "Dutch|SQL|555|al|Book|Wheel|Pilot|Logic|L1|Cook|Aid|16|Fans|member");
  const auto& praise = ann.Recommendations[0];
  EXPECT_EQ(Row(praise.ID, praise.RecommendationText, praise.RecommendationType, praise.Recommender.LastName),
            "17|good|colleague|Fox");
}

TEST(LinkedInProfile, ReadsInPlace) {
  // Reads a sparse answer over Ann's full profile. What survives depends on the kind of member and
  // on whether it is absent, null or an empty object.
  const auto ann = Parsed(R"({"distance":null,"location":{},"languages":null,"skills":{"values":[]},"patents":{},
                              "following":{},"volunteer":{},"dateOfBirth":{"year":1980},"numConnectionsCapped":null,
                              "lastModifiedTimestamp":253402300800000})",
                          Parsed(Ann));
  // An absent first name and the name within an empty location are cleared, while the country code
  // and the current share stay.
  EXPECT_EQ(Row(ann.FirstName, ann.Location, ann.CountryCode, ann.CurrentShare.ID), "||be|s5");
  // Absent or null numbers keep their values. A list that is null or has no values member keeps
  // its entries, and an empty values array clears it, but empty following and volunteer objects
  // clear theirs.
  EXPECT_THAT((std::vector{ann.ConnectionsCount, ann.Distance, ann.Languages.Count(), ann.Patents.Count(),
                           ann.Skills.Count(), ann.Following.Count(), ann.VolunteerExperience.Count()}),
              ElementsAre(500, 2, 1, 1, 0, 0, 0));
  // A null flag becomes false, unlike a null number. A birth date with only a year has no day to
  // store and ends up empty.
  EXPECT_FALSE(ann.ConnectionsCapped);
  EXPECT_FALSE(ann.BirthDate);
  EXPECT_FALSE(ann.LastModified);  // the year 10000
}

TEST(LinkedInProfile, RefusesWrongKindsAndImpossibleDates) {
  // Each sample has a value of the wrong JSON kind at a different depth: the answer itself, an
  // object, a number, a list entry, a nested list entry and a date. Texts such as "2" aren't
  // converted to numbers.
  for (const char* json : {"[]", R"({"location":"Ghent"})", R"({"distance":"2"})", R"({"skills":{"values":[1]}})",
                           R"({"following":{"people":{"values":["x"]}}})", R"({"dateOfBirth":5})"}) {
    EXPECT_THROW(Parsed(json), EInvalidCast) << json;
  }
  EXPECT_THROW(Parsed(R"({"dateOfBirth":{"year":1981,"month":2,"day":29}})"), EConvertError);
  EXPECT_EQ(Parsed(R"({"dateOfBirth":{"month":2,"day":29}})").BirthDate, TDateTime(1804, 2, 29));
}

TEST(LinkedInProfile, AssignsPartOfItselfByValue) {
  TLinkedInProfile copy;
  // Set beforehand to show that Assign leaves Honors alone. The ID and positions are copied, but
  // location, phone numbers and connection count are not.
  copy.Honors = "own";
  copy.Assign(Parsed(Ann));
  EXPECT_EQ(Row(copy.ID, copy.Honors, copy.Location, copy.Positions[0].Company.CompanyName), "ann|own||Acme");
  EXPECT_EQ(copy.PhoneNumbers.Count() + copy.ConnectionsCount, 0);
  // SetItem copies a position in part as well: the ID arrives and the summary doesn't.
  copy.Positions.SetItem(0, {.ID = "new", .Summary = "not copied"});
  EXPECT_EQ(Row(copy.Positions[0].ID, copy.Positions[0].Summary), "new|");
  // The source sits in the target's own recommendation list. Its values must be taken before that
  // list is replaced or released, or the ID would be lost.
  copy.Assign(copy.Recommendations[0].Recommender);
  EXPECT_EQ(copy.ID, "di");
}

TEST_F(LinkedInTest, NeverShowsOneMemberWithAnothersData) {
  // Takes the ID and its escaped form in the path, and returns the ID and number of phone numbers
  // held afterwards. A count left over from another member would show as a 2.
  const auto read = [&](const std::string& id, const std::string& inPath, const std::string& answer) {
    ExpectGet("people/id=" + inPath + ProfileFields + "?").Reply(answer);
    const auto& profile = Component.GetProfile(id);
    return Row(profile.ID, std::to_string(profile.PhoneNumbers.Count()));
  };
  EXPECT_EQ(read("ann", "ann", Ann), "ann|2");
  // A refused repeat for the same ID keeps the earlier data. A refusal for another ID must give an
  // empty profile, since keeping Ann's data would show her under someone else's ID.
  EXPECT_EQ(read("ann", "ann", Refusal), "ann|2");
  EXPECT_EQ(read(Tricky + ":(id)", TrickyInPath + "%3A(id)", Refusal), "|0");
  ExpectGet("people/id=ann<*>").Reply(Ann);
  // The ID passed in refers to text inside the profile returned by the first call. GetProfile has
  // to be done with it, or have copied it, before it overwrites that profile.
  EXPECT_EQ(read(Component.GetProfile("ann").Recommendations[0].Recommender.ID, "di", R"({"id":"di"})"), "di|0");

  // A refused read of the own profile returns false and keeps the two phone numbers. A successful
  // answer from another member without any brings the count to 0.
  for (const auto& [answer, isRead, phones] :
       {std::tuple<std::string, bool, int>{Ann, true, 2}, {Refusal, false, 2}, {R"({"id":"bo"})", true, 0}}) {
    ExpectGet("people/~<*>").Reply(answer);
    EXPECT_EQ(Component.GetDefaultProfile(), isRead);
    EXPECT_EQ(Component.DefaultProfile.PhoneNumbers.Count(), phones);
  }
}

TEST_F(LinkedInTest, ALoginForgetsWhatThePreviousMemberRead) {
  int total = 0;
  ExpectGet("people/id=ann<*>").Reply(Ann);
  // The assignment yields DefaultProfile itself, so ann refers to the component's own profile and
  // not to a copy. Together with hits it shows afterwards whether the login cleared the stored
  // results in place.
  const auto& ann = Component.DefaultProfile = Component.GetProfile("ann");
  ExpectGet("people-search<*>").Reply(Hits);
  const auto& hits = Component.SearchPeople({}, total);
  Component.Connections.Add();

  Service.Expect("POST <*>").Reply(R"({"access_token":"acc3ss"})");
  LoginAgain({"code=c0de"});
  // The same ID is asked for again and refused. Before a new login that would have kept the
  // earlier profile; now nothing of it may come back.
  ExpectGet("people/id=ann<*>").Reply(403, Refusal);
  EXPECT_EQ(Component.GetProfile("ann").EmailAddress + ann.EmailAddress, "");
  EXPECT_EQ(hits.Count() + Component.Connections.Count(), 0);
}

TEST_F(LinkedInTest, ReadsConnections) {
  // Returns the success flag with the length of the stored list, because the two don't always
  // change together.
  const auto read = [&](int status, const std::string& answer) {
    ExpectGet("people/~/connections?").Reply(status, answer);
    const bool isRead = Component.GetConnections();
    return std::pair(isRead, Component.Connections.Count());
  };
  EXPECT_EQ(read(200, Friends), std::pair(true, 1));
  const auto& bo = Component.Connections[0].Profile;
  EXPECT_EQ(Row(bo.ID, bo.FirstName, bo.LastName, bo.Industry, bo.Headline, bo.PictureURL),
            "bo|Bo|Ek|IT|hires|picture");
  // An unreadable gateway page keeps the connections already read, while a refusal with status 401
  // empties the list. An answer without values is a success with no connections.
  EXPECT_EQ(read(502, "Bad Gateway"), std::pair(false, 1));
  EXPECT_EQ(read(401, Refusal), std::pair(false, 0));
  EXPECT_EQ(read(200, R"({"_total":0})"), std::pair(true, 0));
}

TEST_F(LinkedInTest, ReadsACompany) {
  // The field list is part of the request. A member removed from it would no longer be asked for,
  // even if the parser still knew it.
  ExpectGet(
      "companies/4:(id,name,employee-count-range,industries,description,website-url,logo-url,company-type,ticker,"
      "blog-rss-url,twitter-id,specialties,stock-exchange,locations:(description,address:(street1,street2,city,state,"
      "postal-code,country-code,region-code),contact-info:(phone1,phone2)))?")
      .Reply(Acme);
  const auto& acme = Component.GetCompanyInfo("4");
  EXPECT_EQ(Row(acme.ID, acme.CompanyName, acme.Description, acme.Website, acme.ImageURL, acme.Ticker, acme.BlogURL,
                acme.TwitterID, acme.CompanyType, acme.Size, acme.StockExchange, acme.Industries[0].ID,
                acme.Industries[0].ObjectName, acme.Specialties.CommaText()),
            "4|Acme|tools|site|logo|ACM|blog|tw|Public|11-50|NYSE|55|Tools|saws,files");
  const auto& hq = acme.Locations[0];
  EXPECT_EQ(Row(hq.Description, hq.Street1, hq.Street2, hq.City, hq.State, hq.PostalCode, hq.RegionCode, hq.CountryCode,
                hq.Phone1, hq.Phone2),
            "HQ|s1|s2|Ghent|OV|9000|7|be|p1|p2");
  // The second company has no locations, so those of the first must not show through.
  ExpectGet("companies/5:<*>").Reply(R"({"id":5})");
  EXPECT_EQ(Component.GetCompanyInfo("5").Locations.Count(), 0);
}

TEST_F(LinkedInTest, ReadsAJob) {
  ExpectGet(
      "jobs/14:(id,active,posting-date,company,position:(title,location,industries,experience-level),description,"
      "skills-and-experience,salary,job-poster,site-job-url)?")
      .Reply(Clerk);
  const auto& job = Component.GetJobInfo("14");
  // Title, experience level, industries and location all come from the nested position object,
  // while Position holds only the title.
  EXPECT_EQ(Row(job.ID, job.Description, job.Salary, job.JobURL, job.SkillsAndExperience, job.JobPoster.ID,
                job.JobPoster.Headline, job.Company.CompanyName, job.Position, job.ExperienceLevel,
                job.Industries[0].ID, job.Location, job.CountryCode),
            "14|work|some|page|many|bo|hires|Beta|Clerk|Entry|4|Ghent|be");
  EXPECT_TRUE(job.IsActive && job.Industries[0].ObjectType == loIndustry);
  // A job without a position must not inherit the title Clerk from the job read before.
  ExpectGet("jobs/15:<*>").Reply(R"({"id":15})");
  EXPECT_EQ(Component.GetJobInfo("15").Position, "");
}

TEST_F(LinkedInTest, Searches) {
  int total = 0;
  // Pages count from 0 with ten hits each, so page 3 starts at 30. The country goes out in lower
  // case, and the space in "B o" as %20.
  ExpectGet("people-search?start=30&count=10&keywords=" + TrickyEncoded +
            "&first-name=B%20o&last-name=Ek&company-name=Acme&country-code=ch&")
      .Reply(Hits);
  const auto& bo = Component.SearchPeople({Tricky, "B o", "Ek", "Acme", icSwitzerland}, total, 3)[0];
  EXPECT_EQ(Row(std::to_string(total), bo.ID, bo.FirstName, bo.LastName), "31|bo|Bo|Ek");

  ExpectGet(
      "job-search:(jobs:(id,company,position,job-poster,description-snippet,location-description))?start=0&count=10"
      "&keywords=a&job-title=b&company-name=c&country-code=us&")
      .Reply(Hits);
  const auto& job = Component.SearchJob({"a", "b", "c", icUnitedStates}, total)[0];
  EXPECT_EQ(Row(std::to_string(total), job.ID, job.Description, job.Location, job.Position, job.Company.CompanyName),
            "33|14|work|Ghent|Clerk|Beta");

  // A facet is a name and a value joined by an escaped comma. Industry 4 and Belgium thus give
  // industry%2C4 and location%2Cbe, in that order.
  ExpectGet("company-search?start=10&count=10&keywords=a&facet=industry%2C4&facet=location%2Cbe&").Reply(Hits);
  EXPECT_EQ(Component.SearchCompany({"a", icBelgium, 4}, total, 1)[0].CompanyName, "Acme");
  // Empty criteria are left out of the request. The refusal leaves both the earlier hit and its
  // total of 32 in place, and the following successful answer with no hits resets both to 0.
  ExpectGet("company-search?start=0&count=10&").Reply(403, Refusal);
  EXPECT_EQ(Component.SearchCompany({}, total).Count(), 1);
  EXPECT_EQ(total, 32);
  ExpectGet("company-search?<*>").Reply(R"({"companies":{"_total":0}})");
  EXPECT_EQ(Component.SearchCompany({}, total).Count(), 0);
  EXPECT_EQ(total, 0);
}

TEST(CountryCodes, AreDistinctAndInStepWithTheCountries) {
  std::set<std::string> codes;
  // The loop relies on the countries being numbered from 0 without gaps and on icNone following
  // the last one. The set drops duplicates, so two countries sharing a code would leave fewer than
  // 191.
  for (int i = 0; i < static_cast<int>(icNone); ++i) codes.insert(GetISO3166CountryID(static_cast<TISO3166Country>(i)));
  EXPECT_THAT(codes, testing::AllOf(testing::SizeIs(191), testing::Each(testing::MatchesRegex("[A-Z]{2}"))));
  const auto code = GetISO3166CountryID;
  // Distinct codes alone wouldn't reveal a table shifted against the enumeration, so single
  // countries are compared too. icNone has no code and gives an empty text.
  EXPECT_EQ(Row(code(icAndorra), code(icChina), code(icJapan), code(icSerbia), code(icAustralia), code(icNone)),
            "AD|CN|JP|RS|AU|");
}

TEST_F(LinkedInTest, PostsSharesAndActivities) {
  // Texts go into CDATA sections, where < and & need no escaping. The sequence ]]> would close a
  // section, so a]]>b is split: the first section ends after a]] and the next begins with >b. An
  // empty comment still gets its element.
  Service.Expect("POST " + Api + "people/~/shares?" + Token)
      .Headers({"Content-type: text/xml"})
      .Body(R"(<?xml version="1.0" encoding="UTF-8"?><share><comment><![CDATA[]]></comment><content>)"
            R"(<title><![CDATA[ä<&"]]></title><description><![CDATA[a]]]]><![CDATA[>b]]></description>)"
            "<submitted-url><![CDATA[link]]></submitted-url><submitted-image-url><![CDATA[image]]>"
            "</submitted-image-url></content><visibility><code>anyone</code></visibility></share>")
      .Reply(201);
  EXPECT_TRUE(Component.Share("ä<&\"", "a]]>b", "link", "image"));
  // Only the status 201 counts as posted, so a 200 makes Share return false. The fifth argument is
  // the comment.
  Service.Expect("POST <*>").Body("<*><comment><![CDATA[look]]></comment><*>").Reply(200);
  EXPECT_FALSE(Component.Share("", "", "", "", "look"));

  // The HTML of an activity is passed through unchanged inside CDATA, and 201 again means success.
  Service.Expect("POST " + Api + "people/~/person-activities?" + Token)
      .Headers({"Content-type: text/xml"})
      .Body(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?><activity locale="en_US">)"
            "<content-type>linkedin-html</content-type><body><![CDATA[<b>hi</b>]]></body></activity>")
      .Reply(201);
  EXPECT_TRUE(Component.Activity("<b>hi</b>"));
}

TEST_F(LinkedInTest, TellsWhyACallFailed) {
  // LinkedIn's response codes: JSON where the request asks for it, as the reads do, and XML for the writes.
  const auto error = [](int status, const std::string& message) {
    const auto code = std::to_string(status);
    return TLines{R"({"errorCode":0,"message":")" + message + R"(","requestId":"R1","status":)" + code +
                      R"(,"timestamp":1400000000000})",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<error>\n  <status>" + code +
                      "</status>\n  <timestamp>1400000000000</timestamp>\n  <request-id>R1</request-id>\n"
                      "  <error-code>0</error-code>\n  <message>" +
                      message + "</message>\n</error>"};
  };
  const std::string throttled = "Throttle limit for calls to this resource is reached.";
  const std::string unauthorized = "[unauthorized]. The token used in the OAuth request is not valid.";
  const std::string unavailable = "Service Unavailable";
  std::vector<TFailedAnswer> reads, writes;
  // Each row gets the server's message, the status with its body, and the text the component is to
  // report, such as "HTTP 503: Service Unavailable". Reads and writes share the same wording and
  // differ only in the body.
  for (const auto& [status, message] : {std::pair(403, throttled), {401, unauthorized}, {503, unavailable}}) {
    const auto bodies = error(status, message);
    const auto detail = "HTTP " + std::to_string(status) + ": " + message;
    reads.push_back({message, {status, bodies[0]}, detail});
    writes.push_back({message, {status, bodies[1]}, detail});
  }
  // A page from a proxy is in neither of the two formats, so it is added to both tables.
  reads.push_back(ProxyPage);
  writes.push_back(ProxyPage);

  const auto yes = [](bool b) { return b ? "true" : "false"; };
  int total = 0;
  // Each row holds a name, the expected request, a good answer, the call as text, and the results
  // after success and after failure. Calls that return a flag change from true to false. Getters
  // and searches return what is stored, so after a failure they still give the earlier value, and
  // only the reported error tells the two apart.
  const TCallRow calls[] = {
      {"GetDefaultProfile",
       "GET " + Api + "people/~" + ProfileFields + "?" + Token,
       {200, R"({"id":"me"})"},
       [&] { return yes(Component.GetDefaultProfile()); },
       "true",
       "false"},
      {"GetConnections",
       "GET " + Api + "people/~/connections?" + Token,
       {200, Friends},
       [&] { return yes(Component.GetConnections()); },
       "true",
       "false"},
      {"GetProfile",
       "GET " + Api + "people/id=bo" + ProfileFields + "?" + Token,
       {200, R"({"id":"bo","firstName":"Bo"})"},
       [&] { return Component.GetProfile("bo").FirstName; },
       "Bo",
       "Bo"},
      {"GetCompanyInfo",
       "GET " + Api + "companies/4:<*>",
       {200, R"({"id":"4","name":"Acme"})"},
       [&] { return Component.GetCompanyInfo("4").CompanyName; },
       "Acme",
       "Acme"},
      {"GetJobInfo",
       "GET " + Api + "jobs/14:<*>",
       {200, R"({"id":"14","description":"work"})"},
       [&] { return Component.GetJobInfo("14").Description; },
       "work",
       "work"},
      {"SearchPeople",
       "GET " + Api + "people-search?start=0&count=10&" + Token,
       {200, Hits},
       [&] { return Component.SearchPeople({}, total)[0].ID; },
       "bo",
       "bo"},
      {"SearchCompany",
       "GET " + Api + "company-search?start=0&count=10&" + Token,
       {200, Hits},
       [&] { return Component.SearchCompany({}, total)[0].ID; },
       "4",
       "4"},
      {"SearchJob",
       "GET " + Api + "job-search:<*>?start=0&count=10&" + Token,
       {200, Hits},
       [&] { return Component.SearchJob({}, total)[0].ID; },
       "14",
       "14"},
  };
  ExpectEachFailureTold(Component, calls, reads);
  // The writes succeed on the bare status 201, without a body to read.
  const TCallRow posts[] = {
      {"Share",
       "POST " + Api + "people/~/shares?" + Token,
       {201},
       [&] { return yes(Component.Share("t", "m", "", "")); },
       "true",
       "false"},
      {"Activity",
       "POST " + Api + "people/~/person-activities?" + Token,
       {201},
       [&] { return yes(Component.Activity("m")); },
       "true",
       "false"},
  };
  // Run separately from the reads, because these calls are answered with the XML bodies.
  ExpectEachFailureTold(Component, posts, writes);
}

TEST_F(LinkedInTest, SurvivesHostileAnswers) {
  SweepHostileAnswers(Ann, [&] {
    // TestTokens may throw, but only with a text about a URL that can't be opened. Any other
    // exception text fails the check.
    EXPECT_THAT(Thrown([&] { Component.TestTokens(); }),
                testing::AnyOf("(nothing thrown)", HasSubstr("Cannot open URL")));
    Component.GetProfile("ann");
  });
  SweepHostileAnswers(Acme, [&] { Component.GetCompanyInfo("4"); });
  SweepHostileAnswers(Clerk, [&] { Component.GetJobInfo("14"); });
  SweepHostileAnswers(Friends, [&] { Component.GetConnections(); });
  // All three searches run on each answer, since the sample holds people, companies and jobs
  // together.
  SweepHostileAnswers(Hits, [&] {
    int total = 0;
    Component.SearchPeople({}, total);
    Component.SearchCompany({}, total);
    Component.SearchJob({}, total);
  });
  // The token answer is exercised through a whole new login for each variant, because it is read
  // only while a login is being completed.
  SweepHostileAnswers(R"({"access_token":"acc3ss"})", [&] { LoginAgain({"code=c0de"}); });
}

}  // namespace
}  // namespace kalvern::test
