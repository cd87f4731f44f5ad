#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "kalvern/platform/classes/Errors.h"

namespace kalvern {

/// What a target does with one input.
void Fuzz(const std::string& input);

/// Malformed input may end in an Exception, and in nothing else.
void Try(const auto& action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace kalvern

// Each target is one file, so this is defined once in each program.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  kalvern::Fuzz({data, size});
  return 0;
}
