#include "kalvern/platform/ide/Editors.h"

#include <deque>

namespace kalvern {
namespace {

/// The latest comes first.
template <class TFactory>
std::deque<TFactory>& Factories() {
  static std::deque<TFactory> factories;
  return factories;
}

}  // namespace

TPropertyAttributes TPropertyEditor::GetAttributes() const {
  if (!Property.Set) return {paReadOnly};
  if (!Property.Choices.empty()) return {paValueList};
  return {};
}

void TPropertyEditor::SetValue(const std::string& Value) {
  if (!Property.Set) return;
  Property.Set(Value);
  Designer.Modified();
}

void TPropertyEditor::Edit() {
  if (Property.Kind == TProperty::TKind::Event) Designer.ShowHandler(*Component, Property.Name);
}

std::string TClassProperty::GetValue() const {
  return Property.Kind == TProperty::TKind::Items ? "(Items)" : "(" + ClassNameOf(Property.Type) + ")";
}

void TDefaultEditor::Edit() {
  bool searching = true;
  for (const TProperty& property : PublishedProperties(Component)) {
    EditProperty(*GetPropertyEditor(property, Component, Designer), searching);
    if (!searching) break;
  }
}

void TDefaultEditor::EditProperty(TPropertyEditor& Prop, bool& Continue) {
  if (Prop.Property.Kind != TProperty::TKind::Event) return;
  Prop.Edit();
  Continue = false;
}

std::unique_ptr<TDefaultEditor> GetComponentEditor(TComponent& Component, TDesigner& Designer) {
  for (const auto& factory : Factories<TComponentEditorFactory>()) {
    if (auto editor = factory(Component, Designer)) return editor;
  }
  return std::make_unique<TDefaultEditor>(Component, Designer);
}

std::unique_ptr<TPropertyEditor> GetPropertyEditor(const TProperty& Property, TComponent& Component,
                                                   TDesigner& Designer) {
  for (const auto& factory : Factories<TPropertyEditorFactory>()) {
    if (auto editor = factory(Property, Component, Designer)) return editor;
  }
  if (Property.Parts) return std::make_unique<TClassProperty>(Property, Component, Designer);
  return std::make_unique<TPropertyEditor>(Property, Component, Designer);
}

void RegisterComponentEditor(TComponentEditorFactory Factory) {
  Factories<TComponentEditorFactory>().push_front(std::move(Factory));
}

void RegisterPropertyEditor(TPropertyEditorFactory Factory) {
  Factories<TPropertyEditorFactory>().push_front(std::move(Factory));
}

}  // namespace kalvern
