#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

/// Draws choices from the input, and the first choice once it is used up.
class TChoices {
 public:
  explicit TChoices(std::string_view input) : FInput(input) {}

  bool More() const { return FAt < FInput.size(); }
  unsigned Next(unsigned count) { return More() ? static_cast<unsigned char>(FInput[FAt++]) % count : 0; }
  template <std::size_t N>
  std::string_view Of(const std::string_view (&options)[N]) {
    return options[Next(N)];
  }

 private:
  std::string_view FInput;
  std::size_t FAt = 0;
};

}  // namespace kalvern

// Each target is one file, so this is defined once in each program.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  kalvern::Fuzz({data, size});
  return 0;
}
