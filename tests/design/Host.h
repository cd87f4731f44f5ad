#pragma once

#include <QApplication>
#include <QDialog>
#include <QUrl>

#include "kalvern/platform/ide/Editors.h"
#include "tests/support/Scratch.h"

namespace kalvern::test {

/// Stands for an IDE on Qt's offscreen platform. It shares the class library with what it loads, but knows the
/// components and the editors only through the entry points of the two libraries.
class THost : public QObject, public TDesigner, public TSplashScreenServices {
  Q_OBJECT

 public:
  THost();
  ~THost() override;

  TComponent Studio, Form{&Studio};
  std::string Description;
  int Modifications = 0;
  /// What the developer was shown, and the addresses that the desktop was asked to open.
  std::vector<std::string> Messages, Handlers, Opened;
  /// Of the process's first host, which is the one that loads the plug-in.
  static inline std::vector<std::pair<std::string, TBitmap>> SplashEntries;

  /// Runs `open`, and `use` on the modal dialog that it shows. Fails the test unless one appears and `use` closes it.
  void InDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& use);

  TComponent& Application() override { return Studio; }
  void Modified() override { ++Modifications; }
  void ShowMessage(const std::string& Text) override { Messages.push_back(Text); }
  void ShowHandler(TComponent& /*Component*/, const std::string& EventName) override { Handlers.push_back(EventName); }
  void AddPluginBitmap(const std::string& Caption, const TBitmap& Bitmap) override {
    SplashEntries.emplace_back(Caption, Bitmap);
  }
  std::string ProductName() const override { return "Test Studio 1"; }

 private:
  Q_INVOKABLE void Open(const QUrl& url) { Opened.push_back(url.toEncoded().toStdString()); }

  int FArgc = 0;
  std::unique_ptr<QApplication> FQt;
};

}  // namespace kalvern::test
