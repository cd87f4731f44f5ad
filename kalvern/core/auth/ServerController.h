#pragma once

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/system/Web.h"

namespace kalvern {

/// One entry of the routing table.
class TCloudClient : public TCollectionItem {
 public:
  TCloudClient() = default;
  TCloudClient(const TCloudClient&) = delete;
  TCloudClient& operator=(const TCloudClient&) = delete;

  /// The routing key of the client's login in progress; empty once a callback has used it.
  std::string ID;
  std::string Name;
  int Tag = 0;

  /// Borrowed. The entry goes when its client is destroyed.
  TVOVizodBase* Client() const { return static_cast<TVOVizodBase*>(FClient); }
  void SetClient(TVOVizodBase* Value);

  void Assign(const TCloudClient& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Name, "Client"); }

 protected:
  void Joined(int Earlier) override;

 private:
  friend class TKoxCloudServerController;

  TComponent* FClient = nullptr;
  /// Shows a walk over the table that a handler has deleted the entry.
  std::shared_ptr<TCloudClient*> FSelf;
};

using TCloudClients = TCollection<TCloudClient>;

/// Hands each login callback to the component that began the login. An application has one for all its users or one
/// for each, and serializes the calls into it: it takes no lock.
class TKoxCloudServerController : public TComponent {
 public:
  using TComponent::TComponent;

  TCloudClients Clients{this};
  /// Borrowed, and the application's to use.
  TIWApplication* WebApplication = nullptr;

  /// Call it with the decoded name=value query fields of every request that may be a callback. Calls LoginResponse of
  /// each client whose key is the field "state", or else "clientid", once, and makes its entries forget that key first,
  /// so that the same callback can complete nothing more; what LoginResponse throws passes through.
  void ProcessRequest(const TStrings& QueryFields);
  /// Deletes the entries of `Client`.
  void RemoveClient(const TComponent* Client);

 protected:
  void Notification(TComponent* AComponent, TNotification Operation) override;
};

}  // namespace kalvern
