#include "kalvern/design/VOVizodSplash.h"

#include <QImage>
#include <QPainter>

#include "kalvern/platform/ide/Host.h"

namespace kalvern::design {
namespace {

/// A cloud with a keyhole, on a tile like those of the palette.
TBitmap DrawSplash() {
  constexpr int Size = 48;
  TBitmap bitmap{Size, Size, std::vector<std::uint32_t>(std::size_t{Size} * Size)};
  QImage canvas(reinterpret_cast<uchar*>(bitmap.Pixels.data()), Size, Size, QImage::Format_ARGB32);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);

  QLinearGradient sky(0, 0, 0, Size);
  sky.setStops({{0, QColor(0x3A86D4)}, {1, QColor(0x1B4C80)}});
  painter.setBrush(sky);
  painter.drawRoundedRect(canvas.rect(), 7, 7);

  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(5, 21, 38, 15), 7.5, 7.5);
  painter.drawEllipse(QPointF(21, 21), 10, 10);
  painter.drawEllipse(QPointF(31.5, 23), 7, 7);

  painter.setBrush(sky);
  painter.drawEllipse(QPointF(24, 23), 3.5, 3.5);
  painter.drawPolygon(QPolygonF({{23, 24}, {25, 24}, {26.5, 32}, {21.5, 32}}));
  painter.end();
  return bitmap;
}

[[maybe_unused]] const bool Announced = [] {
  const TBitmap bitmap = DrawSplash();
  RegisterBitmap("BRIVEKSPLASH", bitmap);
  if (!SplashScreenServices) return false;
  SplashScreenServices->AddPluginBitmap(
      "Brivek Veltrix for " + SplashScreenServices->ProductName() + " " + GetBrivekPackVersion(), bitmap);
  return true;
}();

}  // namespace
}  // namespace kalvern::design
