#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/social/linkedin/Model.h"

namespace kalvern::linkedin {

/// LinkedIn's members, companies and jobs (API v1).
///
/// A read gives an object or a list of the component's own, which the next call of that operation overwrites. It
/// throws EInvalidCast or EConvertError when the answer holds a value of the wrong kind. Each call that LinkedIn
/// answers with no result sets LastError to heInvalidAnswer with the status and LinkedIn's words, and one that it
/// answers sets 0.
class TIWQelCustomLinkedIn : public TCloudBaseIW {
 public:
  explicit TIWQelCustomLinkedIn(TComponent* AOwner = nullptr);

  /// The member who is signed in.
  TLinkedInProfile DefaultProfile;
  TLinkedInConnections Connections;

  /// True when DefaultProfile was read; a refusal leaves it as it was.
  bool GetDefaultProfile();
  /// Whether the member's profile can be read; it reads DefaultProfile. An answer that cannot be read gives false.
  bool TestTokens() override;
  /// True when Connections was read. A refusal empties it; an answer that is not JSON leaves it.
  bool GetConnections();

  /// The object is emptied first unless it has this ID already, so a refusal gives an empty object or what was known.
  TLinkedInProfile& GetProfile(const std::string& ID);
  TLinkedInCompany& GetCompanyInfo(const std::string& ID);
  TLinkedInJob& GetJobInfo(const std::string& ID);

  /// One page of ten hits, counted from 0; `ResultCount` becomes the number of hits on all pages. A refusal leaves
  /// both the list and `ResultCount` as they were.
  TPeopleResults& SearchPeople(const TPeopleSearchParam& SP, int& ResultCount, int Page = 0);
  TCompanyResults& SearchCompany(const TCompanySearchParam& SP, int& ResultCount, int Page = 0);
  TJobResults& SearchJob(const TJobSearchParam& SP, int& ResultCount, int Page = 0);

  /// Posts a link that anyone can see. True when LinkedIn created it.
  bool Share(const std::string& Title, const std::string& Msg, const std::string& Hyperlink,
             const std::string& ImageLink, const std::string& Comment = {});
  /// Posts the HTML text `Msg` to the member's network. True when LinkedIn created it.
  bool Activity(const std::string& Msg);

 protected:
  int GetVersionNr() const override { return MakeVersion(1, 0, 1, 4); }
  /// First forgets the members that the previous user read, since LinkedIn shows each user more or less of them.
  void DoReceivedAccessToken() override;
  /// Reads in place, without emptying `Profile` first.
  static void ParseJSONProfile(TLinkedInProfile& Profile, const TJSONValue& Value) { Profile.FromJSON(Value); }

 private:
  TAddress WithToken(TAddress Address) const;
  TAnswer Get(const TAddress& Address);
  /// The object `Top` of a search's answer, which holds the hits.
  TJSONValue Hits(const TAddress& Address, std::string_view Top);
  template <class T>
  T& ReadByID(T& Target, const std::string& ID, const TAddress& Address);
  bool Post(const TAddress& Address, const TXMLText& Body);

  TLinkedInProfile FLinkedInProfile;
  TLinkedInCompany FLinkedInCompany;
  TLinkedInJob FLinkedInJob;
  TPeopleResults FPeopleResults;
  TCompanyResults FCompanyResults;
  TJobResults FJobResults;
};

}  // namespace kalvern::linkedin
