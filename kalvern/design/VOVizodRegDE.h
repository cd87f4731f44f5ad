#pragma once

#include "kalvern/platform/ide/Editors.h"

namespace kalvern::design {

/// Opens the settings dialog of a service component by a verb and by a double-click.
class TVOVizodDefaultEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

  int GetVerbCount() const override { return 1; }
  std::string GetVerb(int Index) const override { return Index == 0 ? "App settings" : ""; }
  void ExecuteVerb(int Index) override;

 protected:
  void EditProperty(TPropertyEditor& Prop, bool& Continue) override;
};

/// Shows App as one row, whose ellipsis button opens the settings dialog.
class TVOVizodAppProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;

  TPropertyAttributes GetAttributes() const override { return {paDialog}; }
  std::string GetValue() const override { return "(CloudApp)"; }
  void SetValue(const std::string& /*Value*/) override {}
  void Edit() override;
};

/// Registers both editors for every service component.
void Register();

}  // namespace kalvern::design

// What an IDE looks up in the loaded plug-in.
extern "C" {
void Kalvernide_Register();
/// The text for the IDE's list of installed plug-ins.
const char* Kalvernide_Description();
}
