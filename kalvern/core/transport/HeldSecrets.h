#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

/// The credentials that one component holds, and the last ones it held before a refresh or a sign-out replaced them,
/// found by their values wherever they stand in a text: as they are, percent-encoded (hexadecimal digits of either
/// case) and escaped as in a JSON string ("\/", "\\", "\"", "\u0041"), each character written either way, one escape
/// deep. All values are searched for at once, in one pass, and one more for a text that holds escapes (as it reads
/// decoded and as it stands), in time linear in the length of the text. A value that holds "%" is recorded decoded too,
/// so it is found as it stands; one that holds a JSON escape is found only where that escape is escaped again.
///
/// A value shorter than ShortestValue is not recorded: so short a text may be any word, and where it stands as a
/// credential the name rules of MaskCredentials find it. Of a value longer than LongestValue the record keeps the head
/// and what the rest is made of: where the head stands, the mask goes on over as many more characters as the value
/// has, as long as they are characters of its rest, so that a value is masked whole however long it is.
class THeldSecrets {
 public:
  static constexpr std::size_t ShortestValue = 8;
  /// How many replaced values stay recorded beside the held ones; the one replaced first is forgotten first.
  static constexpr std::size_t ReplacedKept = 8;
  /// Of a longer value only this much of its head is recorded, with the length and the characters of the rest, which
  /// bounds the record's memory.
  static constexpr std::size_t LongestValue = std::size_t{16} << 10;

  /// Makes `values` the held ones, each also as its escapes decode when it holds "%". A value held before and not
  /// among them counts as replaced from now on.
  void Hold(std::span<const std::string_view> values);
  /// `text` with "***" in place of each stretch that spells a recorded value, and nothing else changed.
  std::string Mask(std::string_view text) const;

 private:
  /// A value as it is recorded: its head, and of a longer one how many characters follow the head and which.
  struct TValue {
    explicit TValue(std::string_view value);

    std::string Head;
    std::size_t Rest = 0;
    std::bitset<256> RestHolds;

    bool operator==(const TValue&) const = default;
  };
  /// Where the mask goes on after the head of a longer value: over `Rest` more characters that `RestHolds`.
  struct TTail {
    std::int32_t State;
    std::size_t Rest;
    std::bitset<256> RestHolds;
  };

  void Build();
  std::int32_t Step(std::int32_t state, unsigned char byte) const;
  /// Appends `text`, masked, to `result`; `decodes` reads each escape as the character it stands for. Whether it read
  /// one.
  bool Scan(std::string_view text, bool decodes, std::string& result) const;

  std::vector<TValue> FHeld, FReplaced;
  /// Of each state in which the head of a longer value ends, and only there, what follows the head.
  std::vector<TTail> FTails;
  /// A multi-pattern automaton over the values. Its states are numbered from the root, 0; Root is the root's whole
  /// transition table, and every other state keeps its few edges in [EdgeStart[s], EdgeStart[s + 1]).
  std::array<std::int32_t, 256> FRoot{};
  /// Whether a byte can begin a value or an escape, so that a run of other bytes is passed over at once.
  std::array<bool, 256> FOpens{};
  std::vector<std::int32_t> FFail, FEdgeTarget;
  /// Of each state: the longest value that ends in it, through its failure links, and how many characters it stands
  /// for.
  std::vector<std::uint32_t> FEdgeStart, FLongest, FDepth;
  std::vector<unsigned char> FEdgeByte;
  std::size_t FRing = 0;
};

}  // namespace kalvern
