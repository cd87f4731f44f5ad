/*
 * Round-trips the input through the token scrambler and through a component's token text.
 */
#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/auth/Scrambling.h"
#include "tests/fuzz/Fuzz.h"

void kalvern::Fuzz(const std::string& input) {
  Require(UnscrambleToken(ScrambleToken(input, 1), 1) == input);
  TVOVizodBase component;
  component.SetTokensAsString(input);
  // This text, not the input, is what the second pass must reproduce.
  const auto text = component.TokensAsString();
  component.SetTokensAsString(text);
  Require(component.TokensAsString() == text);
}
