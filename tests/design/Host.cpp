/*
 * Brings up one offscreen Qt application and runs the registration entry points of the two
 * libraries against this object, so that what they announce lands in its fields. Links opened
 * through the desktop services are routed to it until it is destroyed. InDialog then drives modal
 * dialogs from a timer, because the call that opens one blocks.
 */
#include "tests/design/Host.h"

#include <dlfcn.h>

#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "kalvern/platform/classes/Finally.h"

namespace kalvern::test {
namespace {

constexpr const char* Schemes[] = {"http", "https", "file", "ftp", "mailto", ""};

template <class TResult>
TResult Call(const char* file, const char* entryPoint) {
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  void* function = library ? dlsym(library, entryPoint) : nullptr;
  // Either a failed load or a missing symbol ends here, and dlerror() tells which.
  if (!function) throw Exception(dlerror());
  const TFinally close([library] { dlclose(library); });
  return reinterpret_cast<TResult (*)()>(function)();
}

}  // namespace

THost::THost() {
  // Qt picks its platform while QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.contains("does not support raise()")) std::cerr << text.toStdString() << '\n';  // said for every dialog
  });
  FQt = std::make_unique<QApplication>(FArgc, nullptr);
  for (const char* scheme : Schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");

  SplashScreenServices = this;
  Call<void>(LIBRARY_FILE, "Kalvern_Register");
  Call<void>(PLUGIN_FILE, "Kalvernide_Register");
  Description = Call<const char*>(PLUGIN_FILE, "Kalvernide_Description");
  SplashScreenServices = nullptr;
}

THost::~THost() {
  // The handlers point at this object and would outlive it.
  for (const char* scheme : Schemes) QDesktopServices::unsetUrlHandler(scheme);
}

void THost::InDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& use) {
  bool shown = false;
  // If `open` returns without running an event loop, destroying this context cancels the timer,
  // whose lambda refers to locals.
  const QObject pending;
  QTimer::singleShot(0, &pending, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A failure leaves only the lambda, and `shown` stays false.
    ASSERT_TRUE(dialog);
    shown = true;
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_THAT(Studio.Components(), testing::Contains(dynamic_cast<TComponent*>(dialog)));
    use(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    // Ends the dialog's loop, without which `open` would not return.
    if (dialog->isVisible()) dialog->reject();
  });
  open();
  EXPECT_TRUE(shown);
  EXPECT_THAT(QApplication::topLevelWidgets(), testing::IsEmpty());
}

}  // namespace kalvern::test

/// What the program calls once it has loaded the runtime library and this designer.
extern "C" int RunDesignTests(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
