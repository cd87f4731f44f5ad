#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

namespace kalvern {

/// The name of a class without its namespace.
std::string ClassNameOf(std::type_index Class);

/// The base of components, of collections and of the items that know their collection.
class TObject {
 public:
  virtual ~TObject() = default;

  std::string ClassName() const { return ClassNameOf(typeid(*this)); }
  /// The object that holds this one, or nullptr.
  virtual TObject* GetOwner() const { return nullptr; }
  /// The nearest holder of class `TOwner`, at any distance, or nullptr: how a result object finds its component.
  template <class TOwner>
  TOwner* FindOwner() const {
    for (TObject* owner = GetOwner(); owner; owner = owner->GetOwner()) {
      if (auto* found = dynamic_cast<TOwner*>(owner)) return found;
    }
    return nullptr;
  }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TNotification { Inserted, Removed };

/// A named object that is neither copied nor moved. Its owner is a link for names and notifications: it frees
/// nothing, and either of the two may be destroyed first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  ~TComponent() override;

  std::string Name;

  TComponent* Owner() const { return FOwner; }
  TObject* GetOwner() const override { return FOwner; }
  /// The components that name this one as their owner, in the order of their creation.
  const std::vector<TComponent*>& Components() const { return FComponents; }
  /// Makes each of the two components hear of the other's destruction, whoever owns them.
  void FreeNotification(TComponent& AComponent);
  /// Undoes FreeNotification.
  void RemoveFreeNotification(TComponent& AComponent);
  /// Expires when the component is destroyed: lets a caller of event handlers see that one of them destroyed it.
  std::weak_ptr<const void> Lifetime() const { return FLifetime; }

 protected:
  /// Tells of a component that joins the same owner or is being destroyed. Only its address may be used.
  virtual void Notification(TComponent* AComponent, TNotification Operation);

  /// Calls the handler, when there is one, with this component as the sender. The handler may replace itself.
  template <class... TParameters, class... TArguments>
  void Raise(std::function<void(TObject*, TParameters...)> Handler, TArguments&&... Arguments) {
    if (Handler) Handler(this, std::forward<TArguments>(Arguments)...);
  }

 private:
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
  std::unordered_set<TComponent*> FFreeNotifies;
  std::shared_ptr<const void> FLifetime = std::make_shared<char>();
};

}  // namespace kalvern
