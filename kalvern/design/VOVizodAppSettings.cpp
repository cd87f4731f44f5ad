#include "kalvern/design/VOVizodAppSettings.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <limits>

namespace kalvern::design {
namespace {

/// `font`, as much narrower as it has to be for `text` to fit into `width`, within what stays legible.
QFont Narrowed(QFont font, const QString& text, int width) {
  int stretch = font.stretch();
  while (stretch > QFont::Condensed && QFontMetrics(font).horizontalAdvance(text) > width) font.setStretch(--stretch);
  return font;
}

}  // namespace

TCloudSettings::TCloudSettings(TComponent* AOwner) : QDialog(nullptr, Qt::Tool), TComponent(AOwner) {
  setObjectName("CloudSettings");
  setWindowTitle("Cloud application settings");
  setFixedSize(396, 193);
  move(screen()->availableGeometry().center() - rect().center());
  PlaceControls();
  ChooseFont();

  EAppSecret.setEchoMode(QLineEdit::Password);
  ECallBackPort.setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  Button1.setDefault(true);
  connect(&Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(&Button2, &QPushButton::clicked, this, &QDialog::reject);

  QFont underlined = font();
  underlined.setUnderline(true);
  LURL.setFont(underlined);
  QPalette blue = LURL.palette();
  blue.setColor(QPalette::WindowText, blue.color(QPalette::Link));  // blue, in a shade that a dark theme can show too
  LURL.setPalette(blue);
  LURL.setCursor(Qt::PointingHandCursor);
  LURL.setTextFormat(Qt::PlainText);
  LURL.installEventFilter(this);
}

void TCloudSettings::PlaceControls() {
  const auto place = [](QWidget& control, const char* name, const QRect& bounds) {
    control.setObjectName(name);
    control.setGeometry(bounds);
  };
  place(Label1, "Label1", {16, 24, 22, 13});
  place(Label2, "Label2", {16, 51, 35, 13});
  place(Label3, "Label3", {16, 78, 65, 13});
  place(Label4, "Label4", {16, 105, 66, 13});
  place(Label5, "Label5", {16, 130, 93, 13});
  place(LURL, "LURL", {115, 130, 89, 13});
  place(EAppKey, "EAppKey", {87, 21, 300, 21});
  place(EAppSecret, "EAppSecret", {87, 48, 300, 21});
  place(ECallBackURL, "ECallBackURL", {87, 75, 300, 21});
  place(ECallBackPort, "ECallBackPort", {87, 102, 121, 22});
  place(Button1, "Button1", {231, 159, 75, 25});
  place(Button2, "Button2", {312, 159, 75, 25});
}

// The places were measured for Tahoma. Its nearest relatives are wider, so they are narrowed until the captions fit.
void TCloudSettings::ChooseFont() {
  QFont chosen(QStringList{"Tahoma", "DejaVu Sans", "Verdana"});
  chosen.setPixelSize(11);
  chosen.setStretch(QFont::Unstretched);
  const auto labels = {&Label1, &Label2, &Label3, &Label4, &Label5};
  for (const QLabel* label : labels) chosen = Narrowed(chosen, label->text(), label->width());
  setFont(chosen);
  for (QLabel* label : labels) label->resize(label->size().expandedTo(label->sizeHint()));
}

void TCloudSettings::SetLink(const QString& Address) {
  FAddress = Address;
  const int room = ECallBackURL.geometry().right() - LURL.x();
  LURL.setFont(Narrowed(LURL.font(), Address, room));
  LURL.setText(LURL.fontMetrics().elidedText(Address, Qt::ElideRight, room + 1));
  LURL.adjustSize();
}

void TCloudSettings::LURLClick() {
  // Any other scheme would have the desktop open a file or start a program.
  const QUrl url(FAddress, QUrl::StrictMode);
  const bool web = url.scheme() == "http" || url.scheme() == "https";
  if (web && url.isValid() && !url.host().isEmpty()) QDesktopServices::openUrl(url);
}

bool TCloudSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &LURL && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && LURL.rect().contains(mouse->pos())) LURLClick();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kalvern::design
