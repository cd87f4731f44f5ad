#pragma once

#include <string>

// Loading the plug-in puts its entry on the IDE's splash screen.
namespace kalvern::design {

inline std::string GetBrivekPackVersion() { return "2.3.3.0"; }

}  // namespace kalvern::design
