#include "kalvern/design/VOVizodRegDE.h"

#include <QApplication>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/design/VOVizodAppSettings.h"

namespace kalvern::design {
namespace {

void EditCloudApp(TCloudApp& App, TComponent& Owner) {
  // Qt would end the process, and with it the developer's unsaved work.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    throw Exception("The settings dialog needs a QApplication");
  }
  TCloudSettings form(&Owner);
  form.EAppKey.setText(QString::fromStdString(App.Key()));
  form.EAppSecret.setText(QString::fromStdString(App.Secret()));
  form.ECallBackURL.setText(QString::fromStdString(App.CallBackURL));
  form.ECallBackPort.setValue(App.CallBackPort);
  form.SetLink(QString::fromStdString(App.DevURL));
  form.setWindowTitle(QString::fromStdString(App.Service) + " : " + form.windowTitle());
  if (form.exec() != QDialog::Accepted) return;

  App.SetKey(form.EAppKey.text().toStdString());
  App.SetSecret(form.EAppSecret.text().toStdString());
  App.CallBackURL = form.ECallBackURL.text().toStdString();
  App.CallBackPort = form.ECallBackPort.value();
}

/// False when the component is no service component.
bool EditSettings(TComponent& component, TDesigner& designer) {
  auto* service = dynamic_cast<TVOVizodBase*>(&component);
  if (!service) return false;
  EditCloudApp(service->App, designer.Application());
  designer.Modified();
  return true;
}

}  // namespace

void TVOVizodDefaultEditor::ExecuteVerb(int Index) {
  if (Index == 0) EditSettings(Component, Designer);
}

void TVOVizodDefaultEditor::EditProperty(TPropertyEditor& Prop, bool& Continue) {
  if (!SameText(Prop.Property.Name, "APP")) return;
  Prop.Edit();
  Continue = false;
}

void TVOVizodAppProperty::Edit() {
  if (!EditSettings(*Component, Designer)) Designer.ShowMessage("Component is not a Brivek Cloud component");
}

void Register() {
  RegisterPropertyEditor<TCloudApp, TVOVizodBase, TVOVizodAppProperty>("App");
  RegisterComponentEditor<TVOVizodBase, TVOVizodDefaultEditor>();
}

}  // namespace kalvern::design

void Kalvernide_Register() { kalvern::design::Register(); }

const char* Kalvernide_Description() { return "Brivek IntraWeb Veltrix design time support"; }
