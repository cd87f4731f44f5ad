#pragma once

#include <cstdint>
#include <memory>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/system/Web.h"

namespace kalvern {

/// One entry of the routing table.
class TCloudClient : public TCollectionItem {
 public:
  TCloudClient();
  TCloudClient(const TCloudClient&) = delete;
  TCloudClient& operator=(const TCloudClient&) = delete;

  /// The routing key of the client's login in progress; empty once a callback has redeemed it.
  std::string ID;
  std::string Name;
  int Tag = 0;

  /// Borrowed. The entry goes when its client is destroyed.
  TVOVizodBase* Client() const { return static_cast<TVOVizodBase*>(FClient); }
  void SetClient(TVOVizodBase* Value);

  void Assign(const TCloudClient& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Name, "Client"); }

 protected:
  void Joined(int /*Earlier*/) override { SetClient(Client()); }

 private:
  friend class TKoxCloudServerController;
  friend struct TRoutingState;

  TComponent* FClient = nullptr;
  /// Tells the entry from one that takes its place later, perhaps at its address.
  const std::uint64_t FSerial;
};

using TCloudClients = TCollection<TCloudClient>;

/// The lock of a controller's table and the callbacks that run, which outlive a controller that a handler destroys.
struct TRoutingState;

/// Hands each login callback to the component that began the login. An application has one for all its users or one
/// for each. Logins begun, callbacks, and components joined and destroyed may come from many threads at once; what the
/// application itself does to Clients, it does while no other thread uses the controller.
class TKoxCloudServerController : public TComponent {
 public:
  explicit TKoxCloudServerController(TComponent* AOwner = nullptr);
  ~TKoxCloudServerController() override;

  TCloudClients Clients{this};
  /// Borrowed, and the application's to use.
  TIWApplication* WebApplication = nullptr;

  /// Call it with the decoded name=value query fields of every request that may be a callback, on any thread. Calls
  /// LoginResponse of each client whose key is the field "state", or else "clientid", once, and holds no lock while it
  /// runs; a callback for a client that serves one on another thread waits for it, and then finds the key spent if
  /// that one redeemed it (SpendRoutingKey). What LoginResponse throws passes through.
  void ProcessRequest(const TStrings& QueryFields);
  /// Gives `Client` an entry unless it has one.
  void AddClient(TVOVizodBase& Client);
  /// Writes `Key` into the entries of `Client`.
  void SetKey(const TComponent& Client, const std::string& Key);
  /// Deletes the entries of `Client`, so that no callback that comes afterwards reaches it. Outside a callback it first
  /// waits until none runs on `Client` on another thread. Inside a callback it waits for none, since one elsewhere may
  /// be waiting for this one: a callback that runs on `Client` on another thread goes on after the entries are gone,
  /// finds no key to spend, and puts back none that it spent, not even into an entry that `Client` gets by joining
  /// again meanwhile.
  void RemoveClient(const TComponent* Client);

 protected:
  void Notification(TComponent* AComponent, TNotification Operation) override;

 private:
  void Remove(const TComponent* Client, bool Linked);

  std::shared_ptr<TRoutingState> FState;
};

/// For LoginResponse, right before it redeems what the callback brought (sends the code or the verifier for tokens,
/// takes the tokens that it carries, asks for the charge): spends the key by which the controller handed `Client`
/// this callback. True for exactly one callback of a key; false, and nothing may be redeemed, when the key is spent
/// or replaced, or when no controller routed this callback to `Client`. A callback that redeems nothing leaves the key
/// for the genuine one that follows.
bool SpendRoutingKey(const TComponent& Client);
/// Puts the spent key back, for a redemption that the service refused plainly and that the same callback may try again:
/// into the entries that SpendRoutingKey took it from, as long as they remain and have no key since.
void KeepRoutingKey(const TComponent& Client);

}  // namespace kalvern
