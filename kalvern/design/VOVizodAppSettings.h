#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "kalvern/platform/classes/Component.h"

namespace kalvern::design {

/// The dialog for the credentials that a service issued. It needs the IDE's QApplication.
class TCloudSettings : public QDialog, public TComponent {
 public:
  explicit TCloudSettings(TComponent* AOwner);

  QLabel Label1{"Key:", this}, Label2{"Secret:", this}, Label3{"Callback URL:", this}, Label4{"Callback Port:", this};
  QLabel Label5{"Developer website:", this}, LURL{"Developer website", this};
  // The order of these is their tab order.
  QLineEdit EAppKey{this}, EAppSecret{this}, ECallBackURL{this};
  QSpinBox ECallBackPort{this};
  QPushButton Button1{"OK", this}, Button2{"Cancel", this};

  /// Makes `Address` the caption of LURL.
  void SetLink(const QString& Address);
  /// Opens the link in the browser, if it is an http or https address.
  void LURLClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceControls();
  void ChooseFont();

  QString FAddress;
};

}  // namespace kalvern::design
