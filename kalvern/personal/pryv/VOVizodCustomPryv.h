#pragma once

#include "kalvern/core/VOVizodBaseIW.h"
#include "kalvern/personal/pryv/Model.h"

namespace kalvern::pryv {

/// The streams and events of a user's Pryv data store. While nobody is signed in, only Download makes a request.
/// Each call but Download that Pryv answers with no result sets LastError to heInvalidAnswer with the status and
/// Pryv's words, and one that it answers sets 0.
class TIWQelCustomPryv : public TCloudBaseIW {
 public:
  explicit TIWQelCustomPryv(TComponent* AOwner = nullptr);

  TPryvStreams Streams{this};
  /// Each is of the class that stands for its type.
  TCollection<TPryvObject> Events{this};

  bool TestTokens() override;

  /// Replaces Streams by the whole tree, or by nothing when the request fails.
  void GetStreams();
  /// Each replaces Events, by none when the request fails. Pages count from 0; `MaxResults` 0 asks for the first one,
  /// in the service's size. The ends of a span are local times; one that is 0 is open.
  void GetEvents(int MaxResults, int Page = 0, bool SortAscending = false);
  void GetEvents(TDateTime FromTime, TDateTime ToTime, int MaxResults, int Page = 0, bool SortAscending = false);
  void GetEvents(const TStringArray& StreamIDs, const TStringArray& Tags, int MaxResults, int Page = 0,
                 bool SortAscending = false);
  void GetEvents(const TStringArray& StreamIDs) { GetEvents(StreamIDs, {}, 20); }

  /// These read the service's copy back into the argument, which stays the caller's. A refusal, or a file that cannot
  /// be read, leaves it as it was.
  void AddEvent(TPryvObject& Event);
  void AddEvent(TPryvPicture& Event, const std::string& FileName) { Upload(Event, FileName); }
  void AddEvent(TPryvFile& Event, const std::string& FileName) { Upload(Event, FileName); }
  void UpdateEvent(TPryvObject& Event);
  void AddStream(TPryvStreamItem& Stream);
  void UpdateStream(TPryvStreamItem& Stream);

  /// These give nothing and leave the object where it is. An event goes to the service's trash; a stream goes for
  /// good, unless its way to the trash fails, which ends the call.
  void DeleteEvent(const TPryvObject& Event);
  void DeleteStream(const TPryvStreamItem& Stream);

  /// Saves the attachment of a picture or a file. False, with `TargetFile` untouched, for any other event and when the
  /// service refuses; throws when the event has no attachment.
  bool Download(const TPryvObject* Event, const std::string& TargetFile);

  /// The user's name. It becomes part of a host name, so a text that is not one DNS label counts as no name.
  std::string GetExtraData() const override { return FUserName; }
  void SetExtraData(const std::string& Value) override;

 protected:
  std::string FUserName;

  int GetVersionNr() const override { return MakeVersion(1, 0, 0, 0); }
  bool SignedIn() const { return !FToken_Access.empty() && !FUserName.empty(); }

 private:
  void GetEventsInt(const TStringArray& StreamIDs, const TStringArray& Tags, TDateTime FromTime, TDateTime ToTime,
                    int MaxResults, int Page, bool SortAscending);
  void Upload(TPryvObject& event, const std::string& fileName);
  void ReadEvent(const TJSONObject& jo, TPryvObject& event) const;
  /// Reads the service's copy in an answer back into the caller's object, and reports whether there was one.
  void ReadBack(const TAnswer& answer, TPryvObject& event);
  void ReadBack(const TAnswer& answer, TPryvStreamItem& stream);
  std::string UserPrefix() const;
  TAddress UserHost() const;
  TCoreCloudHeader Authorization() const { return {"Authorization", FToken_Access}; }
  TCoreCloudHeaders JSONHeaders() const { return {Authorization(), JSONContent()}; }
};

}  // namespace kalvern::pryv
