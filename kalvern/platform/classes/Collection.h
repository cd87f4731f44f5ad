#pragma once

#include <concepts>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "kalvern/platform/classes/Component.h"
#include "kalvern/platform/classes/Errors.h"

namespace kalvern {

/// `index` when it lies in 0 to `count` - 1; otherwise throws EListError.
inline int CheckedIndex(int index, int count) {
  if (index < 0 || index >= count) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return index;
}

/// For an Assign that copies most of an object: `to = from`, but the members `kept` of `to` stay as they are.
template <class T, class... TKept>
void AssignExcept(T& to, const T& from, TKept&... kept) {
  std::tuple<TKept...> saved(std::move(kept)...);
  to = from;
  std::tie(kept...) = std::move(saved);
}

/// The base of an item that needs to know its collection, its index or its component. Any other item is a plain
/// struct. A copy of an item belongs to no collection, and assigning to an item leaves it where it is.
class TCollectionItem : public TObject {
 public:
  TCollectionItem() = default;
  TCollectionItem(const TCollectionItem& /*other*/) {}
  TCollectionItem& operator=(const TCollectionItem& /*other*/) { return *this; }  // NOLINT(*-self-assignment)

  /// The collection that holds the item, or nullptr.
  TObject* GetOwner() const override { return FCollection; }
  /// The item's place in its collection, or -1.
  int Index() const { return FIndex; }
  /// What a list of the items would show for this one.
  virtual std::string GetDisplayName() const { return ClassName(); }

 protected:
  /// Called on a new item when it has joined a collection that held `Earlier` items before.
  virtual void Joined(int /*Earlier*/) {}
  /// `Text`, or `Word`, a blank and the index when that is empty.
  std::string TextOrIndex(const std::string& Text, const std::string& Word = "Item") const {
    return Text.empty() ? Word + " " + std::to_string(FIndex) : Text;
  }

 private:
  template <class>
  friend class TCollection;

  TObject* FCollection = nullptr;
  int FIndex = -1;
};

/// Walks a collection of `TStored` objects and shows them as `TItem`.
template <class TItem, class TStored = std::remove_const_t<TItem>>
class TItemIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_const_t<TItem>;
  using difference_type = std::ptrdiff_t;
  using pointer = TItem*;
  using reference = TItem&;

  TItemIterator() = default;
  explicit TItemIterator(const std::unique_ptr<TStored>* at) : FAt(at) {}
  template <class TOther>
  explicit TItemIterator(TItemIterator<TOther, TStored> other) : FAt(other.FAt) {}
  bool operator==(const TItemIterator&) const = default;

  TItem& operator*() const { return static_cast<TItem&>(**FAt); }
  TItem* operator->() const { return &**this; }
  TItemIterator& operator++() { return *this = TItemIterator(FAt + 1); }
  TItemIterator operator++(int) { return TItemIterator(FAt++); }

 private:
  template <class, class>
  friend class TItemIterator;

  const std::unique_ptr<TStored>* FAt = nullptr;
};

/// A list that owns its items. An item keeps its address until it is deleted, the list is cleared or the list is
/// destroyed. An index outside the list throws EListError. Copying or moving a list takes its items, never its owner.
template <class T>
class TCollection : public TObject {
 public:
  /// Makes a new item.
  using TItemClass = std::unique_ptr<T> (*)();
  template <class TItem>
  static constexpr TItemClass ItemClass = []() -> std::unique_ptr<T> { return std::make_unique<TItem>(); };

  TCollection() = default;
  explicit TCollection(TObject* AOwner) : FOwner(AOwner) {}
  TCollection(const TCollection& other) : TObject() { *this = other; }
  TCollection(TCollection&& other) noexcept : TObject() { *this = std::move(other); }
  TCollection& operator=(TCollection&& other) noexcept {
    FItems = std::exchange(other.FItems, {});
    Link(0);
    return *this;
  }
  TCollection& operator=(const TCollection& other) {
    if (this != &other) Refill(other, [](T& to, const T& from) { to = from; });
    return *this;
  }

  TObject* GetOwner() const override { return FOwner; }
  /// The class of new items; a derived list may answer with ItemClass<TDerivedItem>.
  virtual TItemClass GetItemClass() const { return ItemClass<T>; }

  int Count() const { return static_cast<int>(FItems.size()); }
  T& operator[](int Index) { return *FItems[CheckedIndex(Index, Count())]; }
  const T& operator[](int Index) const { return *FItems[CheckedIndex(Index, Count())]; }
  auto begin() { return TItemIterator<T>(FItems.data()); }
  auto end() { return TItemIterator<T>(FItems.data() + FItems.size()); }
  auto begin() const { return TItemIterator<const T>(FItems.data()); }
  auto end() const { return TItemIterator<const T>(FItems.data() + FItems.size()); }

  /// Appends a new item.
  T& Add() { return Insert(Count()); }
  /// Appends an item that the caller made, which may be of a derived class.
  T& Add(std::unique_ptr<T> Item) { return Place(Count(), std::move(Item)); }
  /// Inserts a new item before `Index`, which may be Count().
  T& Insert(int Index) { return Place(CheckedIndex(Index, Count() + 1), GetItemClass()()); }
  /// Frees the item at `Index`.
  void Delete(int Index) {
    FItems.erase(FItems.begin() + CheckedIndex(Index, Count()));
    Link(Index);
  }
  /// Frees `Item` when this list holds it, and says whether it did.
  bool Remove(const T* Item) {
    const int index = IndexWhere([&](const T& item) { return &item == Item; });
    if (index >= 0) Delete(index);
    return index >= 0;
  }
  void Clear() { FItems.clear(); }

  /// Copies `Value` into the item at `Index`: by the item's Assign where it has one, otherwise whole.
  void SetItem(int Index, const T& Value) { AssignItem((*this)[Index], Value); }
  /// Replaces the items by new ones, each copied as SetItem copies.
  void Assign(const TCollection& Source) {
    if (this != &Source) Refill(Source, AssignItem);
  }

  /// The index of the first item that passes `Test`, or -1.
  int IndexWhere(const auto& Test) const {
    for (int i = 0; i < Count(); ++i) {
      if (Test(*FItems[i])) return i;
    }
    return -1;
  }
  /// The first item whose `Member` equals `Value`, or nullptr.
  T* FindBy(auto Member, const auto& Value) {
    const int index = IndexWhere([&](const T& item) { return item.*Member == Value; });
    return index < 0 ? nullptr : FItems[index].get();
  }
  /// For items with a text ID: the first with exactly that ID, or nullptr.
  T* Find(std::string_view ID) { return FindBy(&T::ID, ID); }
  T* Find(int ID) { return Find(std::to_string(ID)); }

 private:
  static void AssignItem(T& to, const T& from) {
    if constexpr (requires { to.Assign(from); }) {
      to.Assign(from);
    } else {
      to = from;
    }
  }

  /// By way of another list, because either of the two may hang below an item of the other.
  void Refill(const TCollection& source, void (*copy)(T&, const T&)) {
    TCollection fresh(FOwner);
    for (const T& item : source) copy(fresh.Add(GetItemClass()()), item);
    *this = std::move(fresh);
  }

  T& Place(int index, std::unique_ptr<T> item) {
    T& placed = **FItems.insert(FItems.begin() + index, std::move(item));
    Link(index);
    if constexpr (std::derived_from<T, TCollectionItem>) static_cast<TCollectionItem&>(placed).Joined(Count() - 1);
    return placed;
  }

  void Link([[maybe_unused]] int first) {
    if constexpr (std::derived_from<T, TCollectionItem>) {
      for (int i = first; i < Count(); ++i) {
        TCollectionItem& item = *FItems[i];
        item.FCollection = this;
        item.FIndex = i;
      }
    }
  }

  TObject* FOwner = nullptr;
  std::vector<std::unique_ptr<T>> FItems;
};

}  // namespace kalvern
