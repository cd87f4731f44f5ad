#include "kalvern/social/linkedin/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::linkedin {
namespace {

constexpr TEnumText<TLinkedInObjectType> FollowedLists[] = {
    {loCompany, "companies"}, {loIndustry, "industries"}, {loPeople, "people"}};
constexpr TEnumText<TLinkedInPhoneType> PhoneTypes[] = {{lpHome, "home"}, {lpWork, "work"}};
constexpr TEnumText<TLinkedInIMType> IMTypes[] = {{liSkype, "skype"}, {liAIM, "aim"}, {liWindowsLive, "msn"},
                                                  {liYahoo, "yahoo"}, {liICQ, "icq"}, {liGTalk, "gtalk"}};

TMemberReader Reader(const TJSONObject& jo) { return MemberReader(jo).Strict(); }

/// The empty text counts as absent.
bool HoldsNumber(const TJSONValue& value) {
  if (value.IsString() && value.Text().empty()) return false;
  if (!value.IsNumber()) throw EInvalidCast("Invalid class typecast");
  return true;
}

auto Number(int& target) {
  return [&target](const TJSONValue& value) {
    if (HoldsNumber(value)) target = StrTo<int>(value.Text());
  };
}

auto Milliseconds(TDateTime& target) {
  return [&target](const TJSONValue& value) {
    if (HoldsNumber(value)) target = TDateHelpers::MSecToTime(StrTo<std::int64_t>(value.Text()));
  };
}

/// Not set when a part is missing, unless that is the year and `hiddenYear` stands in for it.
TDateTime DateOf(const TJSONObject& date, std::string_view hiddenYear = {}) {
  const std::string_view year = date.AsObject()["year"].Text().empty() ? hiddenYear : date["year"].Text();
  const auto &month = date["month"].Text(), &day = date["day"].Text();
  if (year.empty() || month.empty() || day.empty()) return {};
  return {StrTo<int>(year), StrTo<int>(month), StrTo<int>(day)};
}

TDateTime BirthDateOf(const TJSONObject& date) {
  const bool leapDay = date["month"].Text() == "2" && date["day"].Text() == "29";
  return DateOf(date, leapDay ? "1804" : "1800");
}

/// Reads who a person is, and gives the reader for what else is known of them.
TMemberReader ReadPerson(const TMemberReader& reader, auto& person) {
  return reader.Read("id", person.ID).Read("firstName", person.FirstName).Read("lastName", person.LastName);
}

TMemberReader ReadCompany(const TMemberReader& reader, auto& company) {
  return reader.Read("id", company.ID).Read("name", company.CompanyName);
}

void ReadIndustry(TLinkedInObject& industry, const TJSONObject& jo) {
  industry = {jo["code"].Text(), jo["name"].Text(), loIndustry};
}

void ReadFollowing(const TJSONObject& jo, TLinkedInObjects& following) {
  const auto& lists = jo.AsObject();
  following.Clear();
  for (const auto& [type, name] : FollowedLists) {
    for (const auto& entry : lists[name].AsObject()["values"].AsArray().Elements()) {
      if (entry.AsObject()) following.Add() = {entry["id"].Text(), entry["name"].Text(), type};
    }
  }
}

}  // namespace

void TLinkedInLocation::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("description", Description)
      .Read({"address", "street1"}, Street1)
      .Read({"address", "street2"}, Street2)
      .Read({"address", "city"}, City)
      .Read({"address", "state"}, State)
      .Read({"address", "postalCode"}, PostalCode)
      .Read({"address", "regionCode"}, RegionCode)
      .Read({"address", "countryCode"}, CountryCode)
      .Read({"contactInfo", "phone1"}, Phone1)
      .Read({"contactInfo", "phone2"}, Phone2);
}

void TLinkedInCompany::FromJSON(const TJSONObject& jo) {
  ReadCompany(Reader(jo), *this)
      .Read("description", Description)
      .Read("websiteUrl", Website)
      .Read("logoUrl", ImageURL)
      .Read("ticker", Ticker)
      .Read("blogRssUrl", BlogURL)
      .Read("twitterId", TwitterID)
      .Read({"companyType", "name"}, CompanyType)
      .Read({"employeeCountRange", "name"}, Size)
      .Read({"stockExchange", "name"}, StockExchange)
      .Read({"locations", "values"}, Locations)
      .List({"industries", "values"}, Industries, ReadIndustry)
      .Read({"specialties", "values"}, Specialties);
}

void TLinkedInLanguage::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read({"language", "name"}, LanguageName);
}

void TLinkedInSkill::FromJSON(const TJSONObject& jo) { Reader(jo).Read("id", ID).Read({"skill", "name"}, SkillName); }

void TLinkedInPosition::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("title", Title)
      .Read("isCurrent", IsCurrent)
      .With({"startDate", "month"}, Number(StartMonth))
      .With({"startDate", "year"}, Number(StartYear))
      .With({"endDate", "month"}, Number(EndMonth))
      .With({"endDate", "year"}, Number(EndYear))
      .With("company", [&](const TJSONObject& company) {
        ReadCompany(Reader(company), Company).Read("size", Company.Size);
        Company.Industries.Clear();
        Company.Industries.Add() = {.ObjectName = company["industry"].Text(), .ObjectType = loIndustry};
      });
}

void TLinkedInAuthor::FromJSON(const TJSONObject& jo) { ReadPerson(Reader(jo), *this); }

void TLinkedInShare::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("comment", Comment)
      .With("timestamp", Milliseconds(TimeStamp))
      .Read("author", Author)
      .Read({"content", "description"}, Description)
      .Read({"content", "title"}, Title)
      .Read({"content", "submittedUrl"}, URL);
}

void TLinkedInPhoneNumber::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("phoneNumber", PhoneNumber).Read("phoneType", PhoneType, PhoneTypes, lpMobile);
}

void TLinkedInIMAccount::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("imAccountName", AccountName).Read("imAccountType", AccountType, IMTypes);
}

void TLinkedInPublication::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("title", PublicationTitle);
  if (jo["date"]) PublicationDate = DateOf(jo["date"]);
}

void TLinkedInPatent::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("title", PatentTitle);
  if (jo["date"]) PatentDate = DateOf(jo["date"]);
}

void TLinkedInCertification::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("name", CertificationName);
}

void TLinkedInCourse::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("name", CourseName).Read("number", Number);
}

void TLinkedInVolunteer::FromJSON(const TJSONObject& jo) {
  Reader(jo).Read("id", ID).Read("role", Role).Read({"organization", "name"}, Organization);
}

void TLinkedInJobBookmark::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .With("savedTimestamp", Milliseconds(SavedTimestamp))
      .Read({"job", "id"}, ID)
      .Read({"job", "descriptionSnippet"}, Description)
      .Read({"job", "position", "title"}, PositionTitle)
      .Keeping()
      .Read({"job", "active"}, IsActive)
      .Read("isApplied", IsApplied);
  ReadCompany(Reader(jo).In({"job", "company"}), Company);
}

void TLinkedInGroup::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read({"group", "id"}, ID)
      .Read({"group", "name"}, GroupName)
      .Read({"membershipState", "code"}, MembershipState);
}

void TLinkedInProfile::FromJSON(const TJSONObject& jo) {
  ReadPerson(Reader(jo), *this)
      .Read("formattedName", FormattedName)
      .Read("maidenName", MaidenName)
      .Read("emailAddress", EmailAddress)
      .Read("mainAddress", MainAddress)
      .Read("headline", Headline)
      .Read("industry", Industry)
      .Read("interests", Interests)
      .Read("associations", Associations)
      .Read("proposalComments", ProposalComments)
      .Read("honors", Honors)
      .Read("pictureUrl", PictureURL)
      .Read("specialties", Specialties)
      .Read("summary", Summary)
      .With("numConnections", Number(ConnectionsCount))
      .With("distance", Number(Distance))
      .Read({"location", "name"}, Location)
      .Read({"location", "country", "code"}, CountryCode)
      .Read("publicProfileUrl", PublicProfileURL)
      .With("lastModifiedTimestamp", Milliseconds(LastModified))
      .With("dateOfBirth", [&](const auto& date) { BirthDate = BirthDateOf(date); })
      .Read({"languages", "values"}, Languages)
      .Read({"skills", "values"}, Skills)
      .Read({"positions", "values"}, Positions)
      .Read("currentShare", CurrentShare)
      .With("following", [&](const auto& lists) { ReadFollowing(lists, Following); })
      .Read({"phoneNumbers", "values"}, PhoneNumbers)
      .Read({"imAccounts", "values"}, IMAccounts)
      .Read({"publications", "values"}, Publications)
      .Read({"patents", "values"}, Patents)
      .Read({"certifications", "values"}, Certifications)
      .Read({"courses", "values"}, Courses)
      .With("volunteer",
            [&](const auto& volunteer) {
              if (volunteer.IsObject()) VolunteerExperience.Clear();
            })
      .Read({"volunteer", "volunteerExperiences", "values"}, VolunteerExperience)
      .Read({"jobBookmarks", "values"}, JobBookmarks)
      .Read({"groupMemberships", "values"}, Groups)
      .Read({"recommendationsReceived", "values"}, Recommendations)
      .Keeping()
      .Read("numConnectionsCapped", ConnectionsCapped);
}

void TLinkedInProfile::Assign(const TLinkedInProfile& Source) {
  AssignExcept(*this, Source, PhoneNumbers, BirthDate, Location, LastModified, Distance, ConnectionsCount, CountryCode,
               PublicProfileURL, ConnectionsCapped, Associations, ProposalComments, Honors);
}

void TLinkedInRecommendation::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("recommendationText", RecommendationText)
      .Read({"recommendationType", "code"}, RecommendationType);
  ReadPerson(Reader(jo).In("recommender"), Recommender);
}

void TLinkedInConnection::FromJSON(const TJSONObject& jo) {
  ReadPerson(Reader(jo), Profile)
      .Read("industry", Profile.Industry)
      .Read("headline", Profile.Headline)
      .Read("pictureUrl", Profile.PictureURL);
}

void TLinkedInJob::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("description", Description)
      .Read("salary", Salary)
      .Read("siteJobUrl", JobURL)
      .Read("skillsAndExperience", SkillsAndExperience)
      .Read("active", IsActive);
  ReadPerson(Reader(jo).In("jobPoster"), JobPoster).Read("headline", JobPoster.Headline);
  ReadCompany(Reader(jo).In("company"), Company);
  Reader(jo)
      .In("position")
      .Read("title", Position)
      .Read({"experienceLevel", "name"}, ExperienceLevel)
      .List({"industries", "values"}, Industries, ReadIndustry)
      .Read({"location", "name"}, Location)
      .Read({"location", "country", "code"}, CountryCode);
}

void TPeopleResult::FromJSON(const TJSONObject& jo) { ReadPerson(Reader(jo), *this); }

void TCompanyResult::FromJSON(const TJSONObject& jo) { ReadCompany(Reader(jo), *this); }

void TJobResult::FromJSON(const TJSONObject& jo) {
  Reader(jo)
      .Read("id", ID)
      .Read("descriptionSnippet", Description)
      .Read("locationDescription", Location)
      .Read({"position", "title"}, Position);
  ReadCompany(Reader(jo).In("company"), Company);
}

void ReadTotal(const TJSONObject& Page, int& Total) { Reader(Page).With("_total", Number(Total)); }

}  // namespace kalvern::linkedin
