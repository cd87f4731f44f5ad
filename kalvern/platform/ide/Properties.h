#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/StringList.h"

// Published properties: what an editor lists of a component, and what a form text keeps of it.
namespace kalvern {

/// One property of one component, valid as long as the component (or the list item) that it belongs to.
struct TProperty {
  enum class TKind {
    Text,       ///< Any text, as it is.
    Word,       ///< A number, or one of Choices.
    Lines,      ///< A JSON array of texts.
    Reference,  ///< "Name" on the same form, "Form.Name" on another form of the same owner, or empty.
    Object,     ///< No value, but Parts.
    Items,      ///< No value, but an object for each item in Parts, named by its index.
    Event,      ///< No value: a handler is assigned in code.
    RunTime,    ///< No value: an object that only the running application has.
  };

  std::string Name;
  TKind Kind;
  std::type_index Type;
  /// The value, in the form that the kind gives. Throws Exception for a value that has no such text.
  std::function<std::string()> Get;
  /// Empty for a read-only property. Throws EConvertError, which never quotes the text, and then changes nothing.
  std::function<void(std::string_view)> Set;
  /// Whether a form text keeps it.
  bool Stored = true;
  std::vector<std::string_view> Choices;
  std::function<std::vector<TProperty>()> Parts;
  /// Appends an item.
  std::function<void()> Add;
};

/// Collects the properties of a component, a line for each:
///
///   publish("Logging", c.Logging);
///   publish("FileLimit", c, &TDrive::FileLimit, &TDrive::SetFileLimit);
class TPublisher {
 public:
  explicit TPublisher(TComponent& Component) : FComponent(&Component) {}

  std::vector<TProperty> Properties;

  /// A member that is a text, a number, a switch or a list of lines, or that points to a component.
  template <class T>
  TProperty& operator()(const char* Name, T& Member) {
    return Value<T>(
        Name, [&Member] { return Member; }, [&Member](T value) { Member = std::move(value); });
  }
  /// The same through a getter and a setter.
  template <class TOwner, class TGetter, class TSetter>
  TProperty& operator()(const char* Name, TOwner& Owner, TGetter Get, TSetter Set) {
    return Value<std::remove_cvref_t<std::invoke_result_t<TGetter, TOwner&>>>(Name, std::bind_front(Get, &Owner),
                                                                              std::bind_front(Set, &Owner));
  }
  /// An enumeration, named by a table whose rows give a value and its name, {Value, Text}. The names must stay valid.
  template <class TEnum, class TRow, std::size_t Rows>
  TProperty& operator()(const char* Name, TEnum& Member, const TRow (&Names)[Rows]) {
    return Choice(
        Name, typeid(TEnum), ChoicesOf(Names), [&Member] { return static_cast<int>(Member); },
        [&Member](int value) { Member = static_cast<TEnum>(value); });
  }
  template <class TOwner, class TGetter, class TSetter, class TRow, std::size_t Rows>
  TProperty& operator()(const char* Name, TOwner& Owner, TGetter Get, TSetter Set, const TRow (&Names)[Rows]) {
    using TEnum = std::invoke_result_t<TGetter, TOwner&>;
    return Choice(
        Name, typeid(TEnum), ChoicesOf(Names), [&Owner, Get] { return static_cast<int>((Owner.*Get)()); },
        [&Owner, Set](int value) { (Owner.*Set)(static_cast<TEnum>(value)); });
  }
  /// An object with properties of its own.
  template <class T>
  TProperty& operator()(const char* Name, T& Member, void (*Publish)(TPublisher&, T&)) {
    return Nested(Name, TProperty::TKind::Object, typeid(T),
                  [&Member, Publish](TPublisher& parts) { Publish(parts, Member); });
  }
  /// A collection of such objects.
  template <class T>
  TProperty& operator()(const char* Name, TCollection<T>& Member, void (*Publish)(TPublisher&, T&)) {
    TProperty& property = Nested(Name, TProperty::TKind::Items, typeid(Member), [&Member, Publish](TPublisher& items) {
      for (int i = 0; i < Member.Count(); ++i) items(std::to_string(i).c_str(), Member[i], Publish);
    });
    property.Add = [&Member] { Member.Add(); };
    return property;
  }
  template <class TSignature>
  void operator()(const char* Name, std::function<TSignature>& Event) {
    Unstored(Name, TProperty::TKind::Event, typeid(Event));
  }
  template <class T>
  void RunTime(const char* Name, T* /*Member*/) {
    Unstored(Name, TProperty::TKind::RunTime, typeid(T));
  }
  void ReadOnly(const char* Name, const std::string& Text) {
    Unstored(Name, TProperty::TKind::Text, typeid(Text)).Get = [Text] { return Text; };
  }

 private:
  template <class T>
  TProperty& Value(const char* name, std::function<T()> get, std::function<void(T)> set) {
    if constexpr (std::is_pointer_v<T>) {
      return Reference(name, typeid(std::remove_pointer_t<T>), get, [set](TComponent* target) {
        const T typed = dynamic_cast<T>(target);
        if (typed == target) set(typed);
        return typed == target;
      });
    } else {
      return Plain(name, get, set);
    }
  }

  using TChoices = std::vector<std::pair<int, std::string_view>>;
  template <class TRow, std::size_t Rows>
  static TChoices ChoicesOf(const TRow (&names)[Rows]) {
    TChoices choices;
    for (const auto& row : names) choices.emplace_back(static_cast<int>(row.Value), row.Text);
    return choices;
  }

  template <class T>
  using TGet = const std::function<T()>&;
  template <class T>
  using TSet = const std::function<void(T)>&;

  TProperty& Plain(const char* name, TGet<std::string> get, TSet<std::string> set);
  TProperty& Plain(const char* name, TGet<bool> get, TSet<bool> set);
  TProperty& Plain(const char* name, TGet<int> get, TSet<int> set);
  TProperty& Plain(const char* name, TGet<double> get, TSet<double> set);
  TProperty& Plain(const char* name, TGet<TStringList> get, TSet<TStringList> set);
  TProperty& Choice(const char* name, std::type_index type, const TChoices& choices, TGet<int> get, TSet<int> set);
  /// `set` gives false for a component of the wrong class.
  TProperty& Reference(const char* name, std::type_index type, TGet<TComponent*> get,
                       const std::function<bool(TComponent*)>& set);
  TProperty& Nested(const char* name, TProperty::TKind kind, std::type_index type,
                    const std::function<void(TPublisher&)>& publish);
  TProperty& Unstored(const char* name, TProperty::TKind kind, std::type_index type);
  TProperty& Append(TProperty property) { return Properties.emplace_back(std::move(property)); }

  TComponent* FComponent;
};

/// Registers what a class publishes beside what its bases do; a second registration of a class replaces the first.
void RegisterProperties(std::type_index Class, std::function<void(TPublisher&, TComponent&)> Publish);

template <class TClass>
void RegisterProperties(void (*Publish)(TPublisher&, TClass&)) {
  RegisterProperties(typeid(TClass), [Publish](TPublisher& publisher, TComponent& component) {
    if (auto* typed = dynamic_cast<TClass*>(&component)) Publish(publisher, *typed);
  });
}

/// What the component's class and its bases publish, in the order of their registration.
std::vector<TProperty> PublishedProperties(TComponent& Component);

/// Whether `Name` can name a component: letters, digits and "_", with no digit first.
bool IsValidIdent(std::string_view Name);
/// The first component of `Owner` with exactly that name, or nullptr.
TComponent* FindComponent(const TComponent* Owner, std::string_view Name);

}  // namespace kalvern
