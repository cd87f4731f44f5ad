/*
 * Derives short class names and keeps the links between components valid in whatever order they
 * are destroyed. Each link is held at both ends, so a destructor removes itself from the other
 * side.
 */
#include "kalvern/platform/classes/Component.h"

#include <cxxabi.h>

#include <cstdlib>

namespace kalvern {

std::string ClassNameOf(std::type_index Class) {
  const char* mangled = Class.name();
  const std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr),
                                                     std::free);
  std::string name = plain ? plain.get() : mangled;
  // The template arguments go first, as they may contain colons: "a::TList<b::TItem>" becomes
  // "a::TList", then "TList". A name without a colon stays whole, since npos + 1 is 0.
  name = name.substr(0, name.find('<'));
  return name.substr(name.rfind(':') + 1);
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (!FOwner) return;
  // Told before the new component is listed, so it does not hear of itself.
  FOwner->Notification(this, TNotification::Inserted);
  FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  while (!FFreeNotifies.empty()) {
    // Each link is taken out before its handler runs, because the handler may change the set.
    TComponent* other = FFreeNotifies.extract(FFreeNotifies.begin()).value();
    other->FFreeNotifies.erase(this);
    other->Notification(this, TNotification::Removed);
  }
  // Otherwise their destructors would reach into this destroyed owner.
  for (TComponent* component : FComponents) component->FOwner = nullptr;
  if (!FOwner) return;
  std::erase(FOwner->FComponents, this);
  FOwner->Notification(this, TNotification::Removed);
}

void TComponent::FreeNotification(TComponent& AComponent) {
  FFreeNotifies.insert(&AComponent);
  AComponent.FFreeNotifies.insert(this);
}

void TComponent::RemoveFreeNotification(TComponent& AComponent) {
  FFreeNotifies.erase(&AComponent);
  AComponent.FFreeNotifies.erase(this);
}

void TComponent::Notification(TComponent* AComponent, TNotification Operation) {
  // By index: a component may destroy another when it is told.
  for (std::size_t i = FComponents.size(); i-- > 0;) {
    if (i < FComponents.size()) FComponents[i]->Notification(AComponent, Operation);
  }
}

}  // namespace kalvern
