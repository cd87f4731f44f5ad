#pragma once

#include <string>

#include "kalvern/platform/classes/Component.h"
#include "kalvern/platform/ide/Bitmap.h"

// What a plug-in needs of the IDE that loads it. The IDE implements these.
namespace kalvern {

/// The designer of one form.
class TDesigner {
 public:
  virtual ~TDesigner() = default;

  /// The IDE's application object: the owner of a plug-in's dialogs.
  virtual TComponent& Application() = 0;
  /// The form has to be stored again.
  virtual void Modified() = 0;
  /// Shows a message box.
  virtual void ShowMessage(const std::string& Text) = 0;
  /// Takes the developer to the code that handles an event.
  virtual void ShowHandler(TComponent& Component, const std::string& EventName) = 0;
};

class TSplashScreenServices {
 public:
  virtual ~TSplashScreenServices() = default;

  /// Adds a plug-in's entry. The bitmap is valid during the call only.
  virtual void AddPluginBitmap(const std::string& Caption, const TBitmap& Bitmap) = 0;
  /// The IDE's name and version.
  virtual std::string ProductName() const = 0;
};

/// Borrowed. An IDE with a splash screen sets it before it loads its plug-ins.
extern TSplashScreenServices* SplashScreenServices;

}  // namespace kalvern
