/*
 * Defines the one ProcessMessages hook, which stays empty until it is assigned.
 */
#include "kalvern/platform/system/Web.h"

namespace kalvern {

std::function<void()> ProcessMessages;

}  // namespace kalvern
