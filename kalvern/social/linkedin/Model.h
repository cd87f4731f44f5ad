#pragma once

#include "kalvern/core/helpers/Countries.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

// Every FromJSON reads in place. A text that the object lacks is emptied, and so are IsCurrent and a job's IsActive;
// all else that it lacks stays as it was. A member of the wrong kind throws EInvalidCast and an impossible date
// EConvertError, with what was read before it stored.
namespace kalvern::linkedin {

enum class TLinkedInObjectType { loCompany, loIndustry, loPeople };
enum class TLinkedInPhoneType { lpHome, lpWork, lpMobile };
enum class TLinkedInIMType { liAIM, liSkype, liWindowsLive, liYahoo, liICQ, liGTalk };
using enum TLinkedInObjectType;
using enum TLinkedInPhoneType;
using enum TLinkedInIMType;

// ---- Companies

/// Something that a member follows, or the industry of a company or a job.
struct TLinkedInObject {
  std::string ID, ObjectName;
  TLinkedInObjectType ObjectType = loCompany;
};
using TLinkedInObjects = TCollection<TLinkedInObject>;

struct TLinkedInLocation {
  std::string Street1, Street2, City, State, PostalCode, CountryCode, RegionCode, Phone1, Phone2, Description;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInLocations = TCollection<TLinkedInLocation>;

/// The company of a job has only its ID and name; that of a position also its size and the name of its industry.
struct TLinkedInCompany {
  std::string ID, CompanyName, Size, Description, Website, ImageURL, CompanyType, Ticker, BlogURL, TwitterID,
      StockExchange;
  TLinkedInObjects Industries;
  TStringList Specialties;
  TLinkedInLocations Locations;

  void FromJSON(const TJSONObject& jo);
};

// ---- The parts of a profile

struct TLinkedInLanguage {
  std::string ID, LanguageName;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInLanguages = TCollection<TLinkedInLanguage>;

struct TLinkedInSkill {
  std::string ID, SkillName;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInSkills = TCollection<TLinkedInSkill>;

struct TLinkedInPosition {
  std::string ID, Title;
  /// Neither read nor copied by Assign.
  std::string Summary;
  bool IsCurrent = false;
  int StartMonth = 0, StartYear = 0, EndMonth = 0, EndYear = 0;
  TLinkedInCompany Company;

  void FromJSON(const TJSONObject& jo);
  void Assign(const TLinkedInPosition& Source) { AssignExcept(*this, Source, Summary); }
};
using TLinkedInPositions = TCollection<TLinkedInPosition>;

struct TLinkedInAuthor {
  std::string ID, FirstName, LastName;

  void FromJSON(const TJSONObject& jo);
};

struct TLinkedInShare {
  std::string ID, Comment, Description, URL, Title;
  TLinkedInAuthor Author;
  TDateTime TimeStamp;

  void FromJSON(const TJSONObject& jo);
};

struct TLinkedInResource {
  std::string ID, ResourceName, URL;
};
using TLinkedInResources = TCollection<TLinkedInResource>;

struct TLinkedInEducation {
  std::string ID, Degree, SchoolName;
};
using TLinkedInEducations = TCollection<TLinkedInEducation>;

struct TLinkedInPhoneNumber {
  std::string PhoneNumber;
  TLinkedInPhoneType PhoneType = lpHome;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInPhoneNumbers = TCollection<TLinkedInPhoneNumber>;

struct TLinkedInIMAccount {
  std::string AccountName;
  TLinkedInIMType AccountType = liAIM;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInIMAccounts = TCollection<TLinkedInIMAccount>;

struct TLinkedInPublication {
  std::string ID, PublicationTitle;
  TDateTime PublicationDate;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInPublications = TCollection<TLinkedInPublication>;

struct TLinkedInPatent {
  std::string ID, PatentTitle;
  TDateTime PatentDate;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInPatents = TCollection<TLinkedInPatent>;

struct TLinkedInCertification {
  std::string ID, CertificationName;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInCertifications = TCollection<TLinkedInCertification>;

struct TLinkedInCourse {
  std::string ID, CourseName, Number;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInCourses = TCollection<TLinkedInCourse>;

struct TLinkedInVolunteer {
  std::string ID, Organization, Role;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInVolunteerExperiences = TCollection<TLinkedInVolunteer>;

struct TLinkedInJobBookmark {
  std::string ID, Description, PositionTitle;
  bool IsApplied = false, IsActive = false;
  TLinkedInCompany Company;
  TDateTime SavedTimestamp;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInJobBookmarks = TCollection<TLinkedInJobBookmark>;

struct TLinkedInGroup {
  std::string ID, GroupName, MembershipState;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInGroups = TCollection<TLinkedInGroup>;

struct TLinkedInRecommendation;
using TLinkedInRecommendations = TCollection<TLinkedInRecommendation>;

// ---- Members and jobs

struct TLinkedInProfile {
  std::string ID, FirstName, LastName, MaidenName, FormattedName, EmailAddress, MainAddress, Headline, Industry,
      Interests, PictureURL, Specialties, Summary, Location, CountryCode, PublicProfileURL, Associations, Honors,
      ProposalComments;
  int ConnectionsCount = 0, Distance = 0;
  bool ConnectionsCapped = false;
  TDateTime LastModified;
  /// In 1800 when the member hides the year; a 29 February then lies in 1804.
  TDateTime BirthDate;
  TLinkedInShare CurrentShare;

  /// These three are never read.
  std::string RequestURL;
  TLinkedInResources Resources;
  TLinkedInEducations Educations;

  TLinkedInLanguages Languages;
  TLinkedInSkills Skills;
  TLinkedInPositions Positions;
  TLinkedInObjects Following;
  TLinkedInPhoneNumbers PhoneNumbers;
  TLinkedInIMAccounts IMAccounts;
  TLinkedInPublications Publications;
  TLinkedInPatents Patents;
  TLinkedInCertifications Certifications;
  TLinkedInCourses Courses;
  TLinkedInVolunteerExperiences VolunteerExperience;
  TLinkedInJobBookmarks JobBookmarks;
  TLinkedInGroups Groups;
  // Last, so that a profile can be assigned from one of its own recommenders.
  TLinkedInRecommendations Recommendations;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but PhoneNumbers, the dates, the numbers, ConnectionsCapped, Location, CountryCode, PublicProfileURL,
  /// Associations, Honors and ProposalComments.
  void Assign(const TLinkedInProfile& Source);
};

struct TLinkedInRecommendation {
  std::string ID, RecommendationText, RecommendationType;
  /// With its ID and names only.
  TLinkedInProfile Recommender;

  void FromJSON(const TJSONObject& jo);
};

struct TLinkedInConnection {
  /// With its ID, names, headline, industry and picture only.
  TLinkedInProfile Profile;

  void FromJSON(const TJSONObject& jo);
};
using TLinkedInConnections = TCollection<TLinkedInConnection>;

struct TLinkedInJob {
  std::string ID, Description, Position, ExperienceLevel, Location, CountryCode, JobURL, SkillsAndExperience, Salary;
  bool IsActive = false;
  /// Never read.
  TDateTime PostingDate;
  TLinkedInCompany Company;
  TLinkedInObjects Industries;
  /// With its ID, names and headline only.
  TLinkedInProfile JobPoster;

  void FromJSON(const TJSONObject& jo);
};

// ---- Searches. A criterion that keeps its default is left out.

struct TPeopleSearchParam {
  std::string Keywords, FirstName, LastName, CompanyName;
  TISO3166Country CountryCode = icNone;
};

struct TCompanySearchParam {
  std::string Keywords;
  TISO3166Country CountryCode = icNone;
  int IndustryCode = 0;
};

struct TJobSearchParam {
  std::string Keywords, JobTitle, CompanyName;
  TISO3166Country CountryCode = icNone;
};

struct TPeopleResult {
  std::string ID, FirstName, LastName;

  void FromJSON(const TJSONObject& jo);
};
using TPeopleResults = TCollection<TPeopleResult>;

struct TCompanyResult {
  std::string ID, CompanyName;

  void FromJSON(const TJSONObject& jo);
};
using TCompanyResults = TCollection<TCompanyResult>;

struct TJobResult {
  std::string ID, Description, Location, Position;
  TLinkedInCompany Company;

  void FromJSON(const TJSONObject& jo);
  /// Copies all but Position.
  void Assign(const TJobResult& Source) { AssignExcept(*this, Source, Position); }
};
using TJobResults = TCollection<TJobResult>;

/// Reads the number of all hits from one page of a search, when the page names it.
void ReadTotal(const TJSONObject& Page, int& Total);

}  // namespace kalvern::linkedin
