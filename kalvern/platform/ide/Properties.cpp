#include "kalvern/platform/ide/Properties.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/formats/Json.h"

namespace kalvern {
namespace {

using enum TProperty::TKind;

struct TRegistration {
  std::type_index Class;
  std::function<void(TPublisher&, TComponent&)> Publish;
};

std::vector<TRegistration>& Registrations() {
  static std::vector<TRegistration> registrations;
  return registrations;
}

template <class TNumber>
TProperty Number(const char* name, const std::function<TNumber()>& get, const std::function<void(TNumber)>& set) {
  const auto write = [get] {
    const TNumber value = get();
    if (!std::isfinite(value)) throw Exception("the number is not finite");
    std::array<char, 32> text{};  // not FloatToStr, whose 15 digits do not always read back as the same number
    return std::string(text.data(), std::to_chars(text.begin(), text.end(), value).ptr);
  };
  const auto read = [set](std::string_view text) {
    const auto value = TryStrTo<TNumber>(text);
    if (!value) throw EConvertError(std::integral<TNumber> ? "expected a whole number" : "expected a number");
    set(*value);
  };
  return {name, Word, typeid(TNumber), write, read};
}

TComponent* FindReference(const TComponent& from, std::string_view reference) {
  const TComponent* form = from.Owner();
  const auto dot = reference.find('.');
  if (dot == std::string_view::npos) return FindComponent(form, reference);
  const TComponent* other = form ? FindComponent(form->Owner(), reference.substr(0, dot)) : nullptr;
  return FindComponent(other, reference.substr(dot + 1));
}

std::string ReferenceTo(const TComponent& from, const TComponent& target) {
  const TComponent* form = target.Owner();
  std::string reference = form && form != from.Owner() ? form->Name + "." + target.Name : target.Name;
  if (FindReference(from, reference) != &target) throw Exception("the component cannot be found by a name");
  return reference;
}

}  // namespace

TProperty& TPublisher::Plain(const char* name, TGet<std::string> get, TSet<std::string> set) {
  return Append({name, Text, typeid(std::string), get, [set](std::string_view text) { set(std::string(text)); }});
}

TProperty& TPublisher::Plain(const char* name, TGet<bool> get, TSet<bool> set) {
  return Choice(name, typeid(bool), {{false, "false"}, {true, "true"}}, get, set);
}

TProperty& TPublisher::Plain(const char* name, TGet<int> get, TSet<int> set) { return Append(Number(name, get, set)); }

TProperty& TPublisher::Plain(const char* name, TGet<double> get, TSet<double> set) {
  return Append(Number(name, get, set));
}

TProperty& TPublisher::Plain(const char* name, TGet<TStringList> get, TSet<TStringList> set) {
  const auto write = [get] {
    TStringList quoted;
    for (const auto& line : get()) quoted.Add('"' + EscapeJSONString(line) + '"');
    return '[' + Join(quoted, ", ") + ']';
  };
  const auto read = [set](std::string_view text) {
    const auto array = TJSONValue::Parse(text);
    if (!array.IsArray() || !std::ranges::all_of(array.Elements(), &TJSONValue::IsString)) {
      throw EConvertError(R"(expected a list such as ["a", "b"])");
    }
    TStringList lines;
    for (const auto& line : array.Elements()) lines.Add(line.Text());
    set(lines);
  };
  return Append({name, Lines, typeid(TStringList), write, read});
}

TProperty& TPublisher::Choice(const char* name, std::type_index type, const TChoices& choices, TGet<int> get,
                              TSet<int> set) {
  std::vector<std::string_view> words;
  for (const auto& choice : choices) words.push_back(choice.second);
  const auto write = [get, choices] {
    const auto found = std::ranges::find(choices, get(), &TChoices::value_type::first);
    if (found == choices.end()) throw Exception("the value has no name");
    return std::string(found->second);
  };
  const auto read = [set, choices, words](std::string_view text) {
    const auto found = std::ranges::find(choices, text, &TChoices::value_type::second);
    if (found == choices.end()) throw EConvertError("expected one of " + Join(words, ", "));
    set(found->first);
  };
  return Append({.Name = name, .Kind = Word, .Type = type, .Get = write, .Set = read, .Choices = words});
}

TProperty& TPublisher::Reference(const char* name, std::type_index type, TGet<TComponent*> get,
                                 const std::function<bool(TComponent*)>& set) {
  const auto write = [get, from = FComponent] { return get() ? ReferenceTo(*from, *get()) : ""; };
  const auto read = [set, from = FComponent, type](std::string_view text) {
    TComponent* target = FindReference(*from, text);
    if ((!target && !text.empty()) || !set(target)) throw EConvertError("expected the name of a " + ClassNameOf(type));
    if (target) from->FreeNotification(*target);  // or one on another form would go unnoticed
  };
  return Append({name, TProperty::TKind::Reference, type, write, read});
}

TProperty& TPublisher::Nested(const char* name, TProperty::TKind kind, std::type_index type,
                              const std::function<void(TPublisher&)>& publish) {
  const auto parts = [publish, component = FComponent] {
    TPublisher publisher(*component);
    publish(publisher);
    return std::move(publisher.Properties);
  };
  return Append({.Name = name, .Kind = kind, .Type = type, .Parts = parts});
}

TProperty& TPublisher::Unstored(const char* name, TProperty::TKind kind, std::type_index type) {
  return Append({.Name = name, .Kind = kind, .Type = type, .Stored = false});
}

void RegisterProperties(std::type_index Class, std::function<void(TPublisher&, TComponent&)> Publish) {
  auto& all = Registrations();
  const auto known = std::ranges::find(all, Class, &TRegistration::Class);
  (known != all.end() ? *known : all.emplace_back(TRegistration{Class})).Publish = std::move(Publish);
}

std::vector<TProperty> PublishedProperties(TComponent& Component) {
  TPublisher publisher(Component);
  for (const auto& registration : Registrations()) registration.Publish(publisher, Component);
  return std::move(publisher.Properties);
}

bool IsValidIdent(std::string_view Name) {
  return !Name.empty() && !IsDigit(Name[0]) &&
         std::ranges::all_of(Name, [](char c) { return IsAlphanumeric(c) || c == '_'; });
}

TComponent* FindComponent(const TComponent* Owner, std::string_view Name) {
  if (!Owner || !IsValidIdent(Name)) return nullptr;
  const auto found = std::ranges::find(Owner->Components(), Name, &TComponent::Name);
  return found == Owner->Components().end() ? nullptr : *found;
}

}  // namespace kalvern
