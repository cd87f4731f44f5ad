#include "kalvern/core/auth/ServerController.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kalvern/platform/classes/Finally.h"

namespace kalvern {
namespace {

/// A callback that a controller hands to a client on this thread. Routings nest when a handler routes another one.
struct TRouting {
  const TComponent* Client;
  std::string Key;
  TRoutingState* State;
  TRouting* Outer;
  std::thread::id Thread = std::this_thread::get_id();
  /// The entries whose key this callback spent, which alone may get it back.
  std::vector<std::uint64_t> Spent;
};

thread_local TRouting* CurrentRouting = nullptr;

std::atomic<std::uint64_t> EntriesMade = 0;

}  // namespace

struct TRoutingState {
  std::mutex Mutex;
  std::condition_variable Served;
  /// Nullptr once the controller is destroyed.
  TKoxCloudServerController* Controller;
  std::vector<const TRouting*> Running;

  /// Whether a callback runs on `client` on another thread. One on this thread is the caller's own, below it.
  bool BusyElsewhere(const TComponent* client) const {
    return std::ranges::any_of(Running, [&](const TRouting* routing) {
      return routing->Client == client && routing->Thread != std::this_thread::get_id();
    });
  }

  /// The entries of `client` that carry `key`. The lock is held.
  auto Entries(const TComponent* client, std::string_view key) const {
    std::vector<TCloudClient*> entries;
    if (!Controller) return entries;
    for (auto& entry : Controller->Clients) {
      if (entry.Client() == client && entry.ID == key) entries.push_back(&entry);
    }
    return entries;
  }

  /// Spends the key of `routing` in the entries of its client that carry it (`spend`), or gives it back to those of
  /// them that carry none since: not to an entry that the client got by leaving and joining again meanwhile. True when
  /// there were such entries. The lock is held.
  bool Rekey(TRouting& routing, bool spend) {
    const auto entries = Entries(routing.Client, spend ? std::string_view(routing.Key) : std::string_view());
    if (spend) routing.Spent.clear();
    bool rekeyed = false;
    for (auto* entry : entries) {
      if (spend) {
        routing.Spent.push_back(entry->FSerial);
      } else if (std::ranges::find(routing.Spent, entry->FSerial) == routing.Spent.end()) {
        continue;
      }
      entry->ID = spend ? std::string() : routing.Key;
      rekeyed = true;
    }
    return rekeyed;
  }
};

TCloudClient::TCloudClient() : FSerial(EntriesMade++) {}

void TCloudClient::SetClient(TVOVizodBase* Value) {
  FClient = Value;
  if (auto* controller = FindOwner<TComponent>(); controller && Value) controller->FreeNotification(*Value);
}

void TCloudClient::Assign(const TCloudClient& Source) {
  SetClient(Source.Client());
  ID = Source.ID;
  Name = Source.Name;
  Tag = Source.Tag;
}

TKoxCloudServerController::TKoxCloudServerController(TComponent* AOwner)
    : TComponent(AOwner), FState(std::make_shared<TRoutingState>()) {
  FState->Controller = this;
}

TKoxCloudServerController::~TKoxCloudServerController() {
  const std::scoped_lock lock(FState->Mutex);
  FState->Controller = nullptr;
}

void TKoxCloudServerController::ProcessRequest(const TStrings& QueryFields) {
  auto key = QueryFields.Value("state");
  if (key.empty()) key = QueryFields.Value("clientid");
  if (key.empty()) return;
  const auto state = FState;  // a handler may destroy this controller
  // With their lifetimes, since a new component may take the address of one that a handler destroys.
  std::vector<std::pair<TVOVizodBase*, std::weak_ptr<const void>>> clients;
  {
    const std::scoped_lock lock(state->Mutex);
    for (const auto& entry : Clients) {
      const auto known = [&](const auto& client) { return client.first == entry.Client(); };
      if (entry.ID == key && entry.Client() && std::ranges::none_of(clients, known))
        clients.emplace_back(entry.Client(), entry.Client()->Lifetime());
    }
  }
  for (const auto& [found, lifetime] : clients) {
    auto* const client = found;  // clang before 16 lets no lambda capture a structured binding
    TRouting routing{client, key, state.get(), CurrentRouting};
    {
      // One call at a time into a component: a second callback for it waits, and then finds whether the key is left.
      std::unique_lock lock(state->Mutex);
      state->Served.wait(lock, [&] { return !state->BusyElsewhere(client); });
      if (!state->Controller) return;
      // A handler may have destroyed the client, or spent or replaced its key.
      if (lifetime.expired() || state->Entries(client, key).empty()) continue;
      state->Running.push_back(&routing);
    }
    CurrentRouting = &routing;
    const TFinally served([&] {
      CurrentRouting = routing.Outer;
      const std::scoped_lock lock(state->Mutex);
      std::erase(state->Running, &routing);
      state->Served.notify_all();
    });
    client->LoginResponse(QueryFields);
  }
}

void TKoxCloudServerController::AddClient(TVOVizodBase& Client) {
  const std::scoped_lock lock(FState->Mutex);
  if (Clients.IndexWhere([&](const TCloudClient& entry) { return entry.Client() == &Client; }) < 0)
    Clients.Add().SetClient(&Client);
}

void TKoxCloudServerController::SetKey(const TComponent& Client, const std::string& Key) {
  const std::scoped_lock lock(FState->Mutex);
  for (auto& entry : Clients) {
    if (entry.Client() == &Client) entry.ID = Key;
  }
}

void TKoxCloudServerController::RemoveClient(const TComponent* Client) { Remove(Client, true); }

void TKoxCloudServerController::Remove(const TComponent* Client, bool Linked) {
  std::unique_lock lock(FState->Mutex);
  // Inside a callback it waits for none, since one elsewhere may wait for this one through the application's locks;
  // one that still runs for the client finds no key to spend, and nothing here touches the client.
  if (!CurrentRouting) FState->Served.wait(lock, [&] { return !FState->BusyElsewhere(Client); });
  for (int i = Clients.Count() - 1; i >= 0; --i) {
    if (Clients[i].FClient == Client) Clients.Delete(i);
  }
  // Under the lock, since other clients join and leave on other threads; a client that is destroyed has unlinked.
  if (Linked) RemoveFreeNotification(*const_cast<TComponent*>(Client));
}

void TKoxCloudServerController::Notification(TComponent* AComponent, TNotification Operation) {
  if (Operation == TNotification::Removed) Remove(AComponent, false);
  TComponent::Notification(AComponent, Operation);
}

namespace {

/// The innermost routing of this thread for `client`, or nullptr.
TRouting* RoutingOf(const TComponent& client) {
  TRouting* routing = CurrentRouting;
  while (routing && routing->Client != &client) routing = routing->Outer;
  return routing;
}

/// Spends the key of the callback that this thread serves `client`, or gives it back (TRoutingState::Rekey).
bool Rekey(const TComponent& client, bool spend) {
  auto* routing = RoutingOf(client);
  if (!routing) return false;
  const std::scoped_lock lock(routing->State->Mutex);
  return routing->State->Rekey(*routing, spend);
}

}  // namespace

bool SpendRoutingKey(const TComponent& Client) { return Rekey(Client, true); }

void KeepRoutingKey(const TComponent& Client) { Rekey(Client, false); }

}  // namespace kalvern
