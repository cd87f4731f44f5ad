#include "kalvern/core/auth/ServerController.h"

namespace kalvern {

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

void TCloudClient::Joined(int /*Earlier*/) {
  FSelf = std::make_shared<TCloudClient*>(this);
  SetClient(Client());
}

void TKoxCloudServerController::ProcessRequest(const TStrings& QueryFields) {
  auto key = QueryFields.Value("state");
  if (key.empty()) key = QueryFields.Value("clientid");
  if (key.empty()) return;
  // A handler may change the table or destroy anything, this controller included.
  std::vector<std::weak_ptr<TCloudClient*>> matches;
  for (const auto& entry : Clients) {
    if (entry.ID == key) matches.emplace_back(entry.FSelf);
  }
  for (const auto& match : matches) {
    const TCloudClient* entry = match.expired() ? nullptr : *match.lock();
    if (!entry || entry->ID != key || !entry->Client()) continue;
    // A key completes one login: a callback played again must not put someone else's tokens in place of the user's.
    auto* client = entry->Client();
    for (auto& own : Clients) {
      if (own.Client() == client && own.ID == key) own.ID.clear();
    }
    client->LoginResponse(QueryFields);
  }
}

void TKoxCloudServerController::RemoveClient(const TComponent* Client) {
  for (int i = Clients.Count() - 1; i >= 0; --i) {
    if (Clients[i].FClient == Client) Clients.Delete(i);
  }
}

void TKoxCloudServerController::Notification(TComponent* AComponent, TNotification Operation) {
  if (Operation == TNotification::Removed) RemoveClient(AComponent);
  TComponent::Notification(AComponent, Operation);
}

}  // namespace kalvern
