#include "kalvern/platform/ide/Host.h"

namespace kalvern {

TSplashScreenServices* SplashScreenServices = nullptr;

}  // namespace kalvern
