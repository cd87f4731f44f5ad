#pragma once

#include <memory>
#include <set>
#include <string>

#include "kalvern/platform/ide/Host.h"
#include "kalvern/platform/ide/Properties.h"

// The editors of the form designer. Each borrows its component and its designer.
namespace kalvern {

enum class TPropertyAttribute { paValueList, paSubProperties, paDialog, paReadOnly };
using enum TPropertyAttribute;
using TPropertyAttributes = std::set<TPropertyAttribute>;

/// One row of the object inspector.
class TPropertyEditor {
 public:
  TPropertyEditor(TProperty AProperty, TComponent& AComponent, TDesigner& ADesigner)
      : Property(std::move(AProperty)), Component(&AComponent), Designer(ADesigner) {}
  virtual ~TPropertyEditor() = default;

  const TProperty Property;
  /// The first of the selected components; never nullptr.
  TComponent* Component;
  TDesigner& Designer;

  virtual TPropertyAttributes GetAttributes() const;
  virtual std::string GetValue() const { return Property.Get ? Property.Get() : ""; }
  /// Takes a typed text, unless the property is read-only. Throws EConvertError for one that is no value of it.
  virtual void SetValue(const std::string& Value);
  /// A double-click on the row, or its ellipsis button. For an event, shows its handler.
  virtual void Edit();
};

/// The row of an object, which opens into rows for its parts.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;

  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
  std::string GetValue() const override;
};

/// The context menu of a component, and what a double-click on it does.
class TDefaultEditor {
 public:
  TDefaultEditor(TComponent& AComponent, TDesigner& ADesigner) : Component(AComponent), Designer(ADesigner) {}
  virtual ~TDefaultEditor() = default;

  TComponent& Component;
  TDesigner& Designer;

  virtual int GetVerbCount() const { return 0; }
  virtual std::string GetVerb(int /*Index*/) const { return {}; }
  virtual void ExecuteVerb(int /*Index*/) {}
  /// The double-click: offers EditProperty the editor of each published property until it ends the search.
  void Edit();

 protected:
  /// Edits the first event.
  virtual void EditProperty(TPropertyEditor& Prop, bool& Continue);
};

/// The editor that was registered last for the component's class or a base of it, or else the default one.
std::unique_ptr<TDefaultEditor> GetComponentEditor(TComponent& Component, TDesigner& Designer);
/// The same for one of its properties.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(const TProperty& Property, TComponent& Component,
                                                   TDesigner& Designer);

/// A factory gives nullptr for what it does not edit.
using TComponentEditorFactory = std::function<decltype(GetComponentEditor)>;
using TPropertyEditorFactory = std::function<decltype(GetPropertyEditor)>;
void RegisterComponentEditor(TComponentEditorFactory Factory);
void RegisterPropertyEditor(TPropertyEditorFactory Factory);

/// Makes `TEditor` the editor of `TClass` and its descendants.
template <class TClass, class TEditor>
void RegisterComponentEditor() {
  RegisterComponentEditor([](TComponent& component, TDesigner& designer) {
    return dynamic_cast<TClass*>(&component) ? std::make_unique<TEditor>(component, designer) : nullptr;
  });
}

/// Makes `TEditor` the editor of the property with that type and name in `TClass` and its descendants.
template <class TType, class TClass, class TEditor>
void RegisterPropertyEditor(const std::string& Name) {
  RegisterPropertyEditor([Name](const TProperty& property, TComponent& component, TDesigner& designer) {
    const bool fits = property.Type == typeid(TType) && property.Name == Name && dynamic_cast<TClass*>(&component);
    return fits ? std::make_unique<TEditor>(property, component, designer) : nullptr;
  });
}

}  // namespace kalvern
