#include "kalvern/social/linkedin/VOVizodCustomLinkedIn.h"

#include "kalvern/core/transport/ErrorMarker.h"
#include "kalvern/core/wire/MemberReader.h"
#include "kalvern/platform/formats/Xml.h"

namespace kalvern::linkedin {
namespace {

constexpr TEndpoint APIBase{Hosts.LinkedIn.Api, "/v1/"};
constexpr std::int64_t PageSize = 10;

constexpr std::string_view ProfileFields =
    "id,first-name,last-name,maiden-name,formatted-name,picture-url,summary,industry,specialties,headline,"
    "num-connections,num-connections-capped,positions,location,current-share,site-standard-profile-request,"
    "public-profile-url,distance,email-address,last-modified-timestamp,proposal-comments,associations,honors,"
    "interests,publications,patents,languages,skills,certifications,educations,courses,volunteer,num-recommenders,"
    "recommendations-received,following,job-bookmarks,date-of-birth,member-url-resources,phone-numbers,im-accounts,"
    "main-address,group-memberships";
constexpr std::string_view CompanyFields =
    "id,name,employee-count-range,industries,description,website-url,logo-url,company-type,ticker,blog-rss-url,"
    "twitter-id,specialties,stock-exchange,locations:(description,address:(street1,street2,city,state,postal-code,"
    "country-code,region-code),contact-info:(phone1,phone2))";
constexpr std::string_view JobFields =
    "id,active,posting-date,company,position:(title,location,industries,experience-level),description,"
    "skills-and-experience,salary,job-poster,site-job-url";

/// LinkedIn marks its error objects by their code.
constexpr TErrorMarker Errors{[](const TJSONObject& object) { return static_cast<bool>(object["errorCode"]); }};

/// LinkedIn words an error in JSON where the request asks for it, as the reads do, and in XML otherwise, as for the
/// writes: <error><status>401</status>…<error-code>0</error-code><message>[unauthorized]. …</message></error> (its
/// response codes page). The error code is 0 for every error that the page shows, and so names none.
TServiceWords LinkedInWords(const TAnswer& answer) {
  TServiceWords words;
  if (answer.Json()) {
    words = CommonWords(answer);
  } else if (const auto error = TXMLElement::Parse(answer.Body); error.Name() == "error") {
    words = {error["error-code"].Text(), error["message"].Text()};
  }
  if (words.Reason == "0") words.Reason.clear();
  return words;
}

/// An identifier in a path, where a colon would begin a field selector.
TWireValue Key(std::string_view id) {
  return AsSent(PercentEncode(id, [](char c) { return !IsOneOf(c, ":%"); }));
}

std::string CodeOf(TISO3166Country country) { return LowerCase(GetISO3166CountryID(country)); }

/// One page of a search, by those of the criteria that are not empty.
TAddress SearchAddress(std::string_view resource, int page,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> criteria) {
  auto address = APIBase("{}?start={}&count={}", resource, page * PageSize, PageSize);
  for (const auto& [name, value] : criteria) address.AddIf(!value.empty(), "&{}={}", name, Encoded(value));
  return address;
}

template <class THit>
TCollection<THit>& ReadHits(const TJSONObject& page, TCollection<THit>& hits, int& total) {
  ReadTotal(page, total);
  if (page) hits.Clear();  // a page without hits has no "values"
  MemberReader(page).Strict().Read("values", hits);
  return hits;
}

}  // namespace

TIWQelCustomLinkedIn::TIWQelCustomLinkedIn(TComponent* AOwner) : TCloudBaseIW(AOwner) {
  Scopes = {"r_basicprofile", "r_emailaddress", "w_share"};
  SetService("LinkedIn", Hosts.LinkedIn.DeveloperPage);
  SetLoopbackCallback(8888);
  // LinkedIn's response codes take the defaults of TTokenRefusals: 401 "[unauthorized]. The token used in the OAuth
  // request is not valid." refuses; 403 "Throttle limit for calls to this resource is reached.", 429 and 5xx keep
  // the tokens.
  TokenRefusals.Words = LinkedInWords;
}

void TIWQelCustomLinkedIn::DoReceivedAccessToken() {
  DefaultProfile = {};
  FLinkedInProfile = {};
  Connections.Clear();
  FPeopleResults.Clear();
  TCloudBaseIW::DoReceivedAccessToken();
}

bool TIWQelCustomLinkedIn::GetDefaultProfile() {
  const auto answer = Get(APIBase("people/~:({})", ProfileFields));
  const auto profile = Errors.Result(answer);
  if (!Reported(answer, profile.IsObject())) return false;
  if (DefaultProfile.ID != profile["id"].Text()) DefaultProfile = {};  // another member's tokens were loaded
  ParseJSONProfile(DefaultProfile, profile);
  return true;
}

bool TIWQelCustomLinkedIn::TestTokens() {
  return UnlessMalformed([&] { return GetDefaultProfile(); });
}

bool TIWQelCustomLinkedIn::GetConnections() {
  const auto answer = Get(APIBase("people/~/connections"));
  const auto list = Errors.Result(answer);
  if (list || answer.Json()) Connections.Clear();
  MemberReader(list).Strict().Read("values", Connections);
  return Reported(answer, list.IsObject());
}

template <class T>
T& TIWQelCustomLinkedIn::ReadByID(T& Target, const std::string& ID, const TAddress& Address) {
  if (Target.ID != ID) Target = {};
  const auto answer = Get(Address);
  if (const auto object = Errors.Result(answer); Reported(answer, object.IsObject())) Target.FromJSON(object);
  return Target;
}

TLinkedInProfile& TIWQelCustomLinkedIn::GetProfile(const std::string& ID) {
  return ReadByID(FLinkedInProfile, ID, APIBase("people/id={}:({})", Key(ID), ProfileFields));
}

TLinkedInCompany& TIWQelCustomLinkedIn::GetCompanyInfo(const std::string& ID) {
  return ReadByID(FLinkedInCompany, ID, APIBase("companies/{}:({})", Key(ID), CompanyFields));
}

TLinkedInJob& TIWQelCustomLinkedIn::GetJobInfo(const std::string& ID) {
  return ReadByID(FLinkedInJob, ID, APIBase("jobs/{}:({})", Key(ID), JobFields));
}

TPeopleResults& TIWQelCustomLinkedIn::SearchPeople(const TPeopleSearchParam& SP, int& ResultCount, int Page) {
  const auto address = SearchAddress("people-search", Page,
                                     {{"keywords", SP.Keywords},
                                      {"first-name", SP.FirstName},
                                      {"last-name", SP.LastName},
                                      {"company-name", SP.CompanyName},
                                      {"country-code", CodeOf(SP.CountryCode)}});
  return ReadHits(Hits(address, "people"), FPeopleResults, ResultCount);
}

TCompanyResults& TIWQelCustomLinkedIn::SearchCompany(const TCompanySearchParam& SP, int& ResultCount, int Page) {
  const auto address = SearchAddress("company-search", Page, {{"keywords", SP.Keywords}})
                           .AddIf(SP.IndustryCode > 0, "&facet=industry%2C{}", SP.IndustryCode)
                           .AddIf(SP.CountryCode != icNone, "&facet=location%2C{}", CodeOf(SP.CountryCode));
  return ReadHits(Hits(address, "companies"), FCompanyResults, ResultCount);
}

TJobResults& TIWQelCustomLinkedIn::SearchJob(const TJobSearchParam& SP, int& ResultCount, int Page) {
  const auto address =
      SearchAddress("job-search:(jobs:(id,company,position,job-poster,description-snippet,location-description))", Page,
                    {{"keywords", SP.Keywords},
                     {"job-title", SP.JobTitle},
                     {"company-name", SP.CompanyName},
                     {"country-code", CodeOf(SP.CountryCode)}});
  return ReadHits(Hits(address, "jobs"), FJobResults, ResultCount);
}

bool TIWQelCustomLinkedIn::Share(const std::string& Title, const std::string& Msg, const std::string& Hyperlink,
                                 const std::string& ImageLink, const std::string& Comment) {
  return Post(APIBase("people/~/shares"),
              TXMLText(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                       "<share><comment><![CDATA[{}]]></comment>"
                       "<content><title><![CDATA[{}]]></title><description><![CDATA[{}]]></description>"
                       "<submitted-url><![CDATA[{}]]></submitted-url>"
                       "<submitted-image-url><![CDATA[{}]]></submitted-image-url></content>"
                       "<visibility><code>anyone</code></visibility></share>",
                       Comment, Title, Msg, Hyperlink, ImageLink));
}

bool TIWQelCustomLinkedIn::Activity(const std::string& Msg) {
  return Post(APIBase("people/~/person-activities"),
              TXMLText(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?><activity locale="en_US">)"
                       "<content-type>linkedin-html</content-type><body><![CDATA[{}]]></body></activity>",
                       Msg));
}

TAddress TIWQelCustomLinkedIn::WithToken(TAddress Address) const {
  return Address.AddQuery("oauth2_access_token={}", FToken_Access);
}

TAnswer TIWQelCustomLinkedIn::Get(const TAddress& Address) {
  return SendGet(WithToken(Address), {{"x-li-format", "json"}});
}

TJSONValue TIWQelCustomLinkedIn::Hits(const TAddress& Address, std::string_view Top) {
  const auto answer = Get(Address);
  auto hits = Errors.Result(answer)[Top];
  Reported(answer, hits.IsObject());
  return hits;
}

bool TIWQelCustomLinkedIn::Post(const TAddress& Address, const TXMLText& Body) {
  const auto answer = SendPost(WithToken(Address), {{"Content-type", "text/xml"}}, Body);
  return Reported(answer, answer.Status == 201);
}

}  // namespace kalvern::linkedin
