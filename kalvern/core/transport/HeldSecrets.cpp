#include "kalvern/core/transport/HeldSecrets.h"

#include <algorithm>
#include <bit>
#include <deque>

#include "kalvern/platform/classes/Strings.h"

namespace kalvern {
namespace {

constexpr auto npos = std::string_view::npos;

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct TDecoded {
  unsigned char Byte;
  std::size_t Width;
};

/// The character that the text at `at` stands for: "%" and two hexadecimal digits, a JSON string's "\/", "\\", "\""
/// and "\u" with four digits below 128 are that character; anything else is itself.
TDecoded Decoded(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == '%' && at + 2 < text.size()) {
    const int high = HexDigit(text[at + 1]), low = HexDigit(text[at + 2]);
    if (high >= 0 && low >= 0) return {static_cast<unsigned char>(high * 16 + low), 3};
  }
  if (c == '\\' && at + 1 < text.size()) {
    const char escaped = text[at + 1];
    if (IsOneOf(escaped, "/\\\"")) return {static_cast<unsigned char>(escaped), 2};
    if (escaped == 'u' && at + 5 < text.size()) {
      int code = 0;
      for (std::size_t digit = at + 2; digit < at + 6 && code >= 0; ++digit) {
        const int value = HexDigit(text[digit]);
        code = value < 0 ? -1 : code * 16 + value;
      }
      if (code >= 0 && code < 0x80) return {static_cast<unsigned char>(code), 6};
    }
  }
  return {static_cast<unsigned char>(c), 1};
}

}  // namespace

THeldSecrets::TValue::TValue(std::string_view value)
    : Head(value.substr(0, LongestValue)), Rest(value.size() - Head.size()) {
  for (const char c : value.substr(Head.size())) RestHolds.set(static_cast<unsigned char>(c));
}

void THeldSecrets::Hold(std::span<const std::string_view> values) {
  std::vector<TValue> held;
  const auto add = [&](std::string_view value) {
    if (value.size() < ShortestValue) return;
    TValue recorded(value);
    if (std::ranges::find(held, recorded) == held.end()) held.push_back(std::move(recorded));
  };
  for (const auto value : values) {
    add(value);
    // An OAuth 1.0a answer's token is kept as it came, encoded; the service knows it decoded.
    if (value.find('%') != npos) add(PercentDecode(value));
  }
  if (std::ranges::equal(held, FHeld)) return;
  for (auto& old : FHeld) {
    if (std::ranges::find(held, old) != held.end()) continue;
    std::erase(FReplaced, old);
    FReplaced.push_back(std::move(old));
  }
  // A value held again is a held one; the others keep the order in which they were replaced.
  std::erase_if(FReplaced, [&](const TValue& old) { return std::ranges::find(held, old) != held.end(); });
  if (FReplaced.size() > ReplacedKept) FReplaced.erase(FReplaced.begin(), FReplaced.end() - ReplacedKept);
  FHeld = std::move(held);
  Build();
}

void THeldSecrets::Build() {
  // The trie of all values, then the links of the automaton, breadth first.
  std::vector<std::vector<std::pair<unsigned char, std::int32_t>>> children(1);
  FLongest.assign(1, 0);
  FDepth.assign(1, 0);
  FTails.clear();
  std::size_t longest = 1;
  for (const auto* values : {&FHeld, &FReplaced}) {
    for (const auto& [value, rest, restHolds] : *values) {
      std::int32_t state = 0;
      for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const auto edge = std::ranges::find(children[state], byte, &std::pair<unsigned char, std::int32_t>::first);
        if (edge != children[state].end()) {
          state = edge->second;
          continue;
        }
        const auto next = static_cast<std::int32_t>(children.size());
        children[state].emplace_back(byte, next);
        children.emplace_back();
        FLongest.push_back(0);
        FDepth.push_back(FDepth[state] + 1);
        state = next;
      }
      FLongest[state] = static_cast<std::uint32_t>(value.size());
      longest = std::max(longest, value.size());
      if (rest == 0) continue;
      // Longer values that share their head share its state, and the mask goes on as far as the longest rest.
      auto tail = std::ranges::find(FTails, state, &TTail::State);
      if (tail == FTails.end()) tail = FTails.insert(tail, {state, 0, {}});
      tail->Rest = std::max(tail->Rest, rest);
      tail->RestHolds |= restHolds;
    }
  }
  const auto states = children.size();
  FEdgeStart.assign(states + 1, 0);
  FEdgeByte.clear();
  FEdgeTarget.clear();
  FRoot.fill(0);
  for (const auto& [byte, next] : children[0]) FRoot[byte] = next;
  for (std::size_t state = 1; state < states; ++state) {
    FEdgeStart[state] = static_cast<std::uint32_t>(FEdgeByte.size());
    for (const auto& [byte, next] : children[state]) FEdgeByte.push_back(byte), FEdgeTarget.push_back(next);
  }
  FEdgeStart[states] = static_cast<std::uint32_t>(FEdgeByte.size());
  FFail.assign(states, 0);
  std::vector<std::int32_t> queue;
  for (const auto& [byte, next] : children[0]) queue.push_back(next);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto state = queue[head];
    for (const auto& [byte, next] : children[state]) {
      FFail[next] = Step(FFail[state], byte);
      FLongest[next] = std::max(FLongest[next], FLongest[FFail[next]]);
      queue.push_back(next);
    }
  }
  for (int byte = 0; byte < 256; ++byte) FOpens[byte] = FRoot[byte] != 0 || byte == '%' || byte == '\\';
  FRing = std::bit_ceil(longest);
}

std::int32_t THeldSecrets::Step(std::int32_t state, unsigned char byte) const {
  for (; state != 0; state = FFail[state]) {
    for (auto edge = FEdgeStart[state]; edge < FEdgeStart[state + 1]; ++edge) {
      if (FEdgeByte[edge] == byte) return FEdgeTarget[edge];
    }
  }
  return FRoot[byte];
}

std::string THeldSecrets::Mask(std::string_view text) const {
  std::string decoded, masked;
  if (FFail.size() <= 1) {
    masked.assign(text);
    return masked;
  }
  // The characters before a value may read as the start of an escape that takes its first character: "%4" before
  // "AT-x" reads as "%4A" and "T-x". So a text that holds an escape is also read as it stands.
  if (!Scan(text, true, decoded)) return decoded;
  Scan(decoded, false, masked);
  return masked;
}

bool THeldSecrets::Scan(std::string_view text, bool decodes, std::string& result) const {
  // Where each of the latest decoded characters starts in `text`: as many as the longest value has.
  std::vector<std::size_t> starts(FRing);
  const auto ring = FRing - 1;
  // The stretches to mask that a value found later may still join, in order and apart from each other. A later value
  // begins within the characters that the automaton's state stands for, so no more than the longest value's are open.
  std::deque<std::pair<std::size_t, std::size_t>> open;
  std::size_t copied = 0;
  const auto close = [&](std::size_t before) {
    for (; !open.empty() && open.front().second < before; open.pop_front()) {
      result.append(text.substr(copied, open.front().first - copied)).append("***");
      copied = open.front().second;
    }
  };
  std::int32_t state = 0;
  bool escapes = false;
  // After the head of a longer value: how many more characters the stretch that ends at `at` may take in, and which.
  std::size_t rest = 0;
  const std::bitset<256>* restHolds = nullptr;
  for (std::size_t at = 0, decoded = 0; at < text.size(); ++decoded) {
    if (state == 0 && rest == 0) {
      // Nothing is under way: pass over what cannot begin a value.
      while (at < text.size() && !FOpens[static_cast<unsigned char>(text[at])]) ++at, ++decoded;
      close(at);
      if (at == text.size()) break;
    }
    const auto [byte, width] = decodes ? Decoded(text, at) : TDecoded{static_cast<unsigned char>(text[at]), 1};
    starts[decoded & ring] = at;
    state = Step(state, byte);
    at += width;
    escapes = escapes || width > 1;
    if (rest > 0 && restHolds->test(byte)) {
      open.back().second = at;
      --rest;
    } else {
      rest = 0;
    }
    if (const auto length = FLongest[state]) {
      auto from = starts[(decoded + 1 - length) & ring];
      for (; !open.empty() && open.back().second >= from; open.pop_back()) from = std::min(from, open.back().first);
      open.emplace_back(from, at);
      if (length == LongestValue) {
        if (const auto tail = std::ranges::find(FTails, state, &TTail::State); tail != FTails.end()) {
          rest = tail->Rest, restHolds = &tail->RestHolds;
        }
      }
    }
    close(state == 0 ? at : starts[(decoded + 1 - FDepth[state]) & ring]);
  }
  close(npos);
  result.append(text.substr(copied));
  return escapes;
}

}  // namespace kalvern
