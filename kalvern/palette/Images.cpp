#include "kalvern/palette/Images.h"

#include <algorithm>
#include <cmath>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/ide/Bitmap.h"

// An image is a tile with a glyph for what the component deals in, above a band with letters for whose service it is.
// A drawing is rows of equal length between blanks or line ends: "#" is white, "+" half white and "." the tile.
namespace kalvern::palette {
namespace {

struct TSubject {
  std::uint32_t Colour;
  std::string_view Glyph;
};

constexpr TSubject Drive{0x2B74C4, R"(
  .....+###+......
  ....#######.....
  ...+#######+#+..
  ...############.
  .+#############.
  +##############+
  ################
  ################
  +##############+
  .+############+.)"};

constexpr TSubject Table{0x2B74C4, R"(
  ################
  ################
  ################
  #....#....#....#
  #....#....#....#
  ################
  #....#....#....#
  #....#....#....#
  ################
  #....#....#....#
  #....#....#....#
  ################)"};

constexpr TSubject Posts{0x7A52C0, R"(
  +##############+
  ################
  ###..........###
  ################
  ###..........###
  ################
  ###......#######
  ################
  +##############+
  ...####+........
  ...##+..........
  ...+............)"};

constexpr TSubject Work{0x7A52C0, R"(
  .....+####+.....
  .....#....#.....
  +##############+
  ################
  ################
  ################
  .......##.......
  ######.##.######
  ######....######
  ################
  ################
  +##############+)"};

constexpr TSubject Photos{0xC8611A, R"(
  +##############+
  #..............#
  #.........+#+..#
  #.........###..#
  #....+....+#+..#
  #...+#+........#
  #..+###+.......#
  #.+#####+.+#+..#
  #+#######+###+.#
  ##############+#
  ################
  +##############+)"};

constexpr TSubject Videos{0xC8611A, R"(
  +#########+.....
  ###########...+#
  ###########.+###
  ###########.####
  ###########.####
  ###########.####
  ###########.####
  ###########.+###
  ###########...+#
  +#########+.....)"};

constexpr TSubject Contacts{0x2A8A4C, R"(
  ....+##+....
  ...+####+...
  ...######...
  ...######...
  ...+####+...
  ....+##+....
  ............
  ..+######+..
  .##########.
  +##########+
  ############
  ############)"};

constexpr TSubject Calendar{0x2A8A4C, R"(
  ..##......##..
  +############+
  ##############
  ##############
  #............#
  #.##.##.##...#
  #.##.##.##...#
  #............#
  #.##.##......#
  #.##.##......#
  #............#
  +############+)"};

constexpr TSubject Tasks{0x2A8A4C, R"(
  ....+#..........
  #+.+#+.#########
  +#+#+..#########
  .+#+............
  ................
  ....+#..........
  #+.+#+.#########
  +#+#+..#########
  .+#+............)"};

constexpr TSubject Places{0x14878C, R"(
  ..+####+..
  .########.
  +##+..+##+
  ###....###
  ###....###
  +##+..+##+
  .########.
  .+######+.
  ..+####+..
  ...####...
  ...+##+...
  ....++....)"};

constexpr TSubject Streams{0xB83D6E, R"(
  ............###
  ............###
  ....###.....###
  ....###.....###
  ....###.###.###
  ....###.###.###
  ###.###.###.###
  ###.###.###.###
  ###.###.###.###
  ...............
  ###############)"};

constexpr TSubject Payments{0x9A7812, R"(
  +##############+
  ################
  ................
  ................
  ################
  ################
  ################
  ##....##..######
  ################
  +##############+)"};

struct TImage {
  const char* ResourceName;
  const TSubject& Subject;
  std::string_view Letters;
};

// clang-format off
constexpr TImage Images[] = {
    {"TKOXQELFACEBOOK", Posts, "FACE"},
    {"TKOXQELTWITTER", Posts, "TWIT"},
    {"TKOXQELGCONTACTS", Contacts, "GOOG"},
    {"TKOXQELGCALENDAR", Calendar, "GOOG"},
    {"TKOXQELLIVECONTACTS", Contacts, "LIVE"},
    {"TKOXQELLIVECALENDAR", Calendar, "LIVE"},
    {"TKOXQELFOURSQUARE", Places, "FOUR"},
    {"TKOXQELDROPBOX", Drive, "DROP"},
    {"TKOXQELDROPBOXDATASTORE", Table, "DROP"},
    {"TKOXQELLINKEDIN", Work, "LINK"},
    {"TKOXQELFLICKR", Photos, "FLKR"},
    {"TKOXQELBOXNETDRIVE", Drive, "BOX"},
    {"TKOXQELPICASA", Photos, "PICA"},
    {"TKOXQELGDRIVE", Drive, "GOOG"},
    {"TKOXQELONEDRIVE", Drive, "ONE"},
    {"TKOXQELBITCASA", Drive, "BITC"},
    {"TKOXPAYPALCLIENT", Payments, "PAY"},
    {"TKOXQELYOUTUBE", Videos, "TUBE"},
    {"TKOXQELPRYV", Streams, "PRYV"},
    {"TKOXQELGTASKS", Tasks, "GOOG"},
    {"TKOXQELGPLACES", Places, "GOOG"},
    {"TKOXQELAMAZONCLOUDDRIVE", Drive, "AMZ"},
};

constexpr std::string_view Alphabet[26] = {
    /* A */ ".##. #..# #### #..# #..#",       /* B */ "###. #..# ###. #..# ###.",
    /* C */ ".### #... #... #... .###",       /* D */ "###. #..# #..# #..# ###.",
    /* E */ "#### #... ###. #... ####",       /* F */ "#### #... ###. #... #...",
    /* G */ ".### #... #.## #..# .###",       /* H */ "#..# #..# #### #..# #..#",
    /* I */ "### .#. .#. .#. ###",            /* J */ "...# ...# ...# #..# .##.",
    /* K */ "#..# #.#. ##.. #.#. #..#",       /* L */ "#.. #.. #.. #.. ###",
    /* M */ "#...# ##.## #.#.# #...# #...#",  /* N */ "#..# ##.# #.## #..# #..#",
    /* O */ ".##. #..# #..# #..# .##.",       /* P */ "###. #..# ###. #... #...",
    /* Q */ ".##. #..# #..# #.#. .#.#",       /* R */ "###. #..# ###. #.#. #..#",
    /* S */ ".### #... .##. ...# ###.",       /* T */ "### .#. .#. .#. .#.",
    /* U */ "#..# #..# #..# #..# .##.",       /* V */ "#...# #...# .#.#. .#.#. ..#..",
    /* W */ "#...# #...# #.#.# #.#.# .#.#.",  /* X */ "#..# #..# .##. #..# #..#",
    /* Y */ "#.# #.# .#. .#. .#.",            /* Z */ "#### ..#. .#.. #... ####",
};
// clang-format on

constexpr int Size = 24, BandTop = 16, LettersTop = 17, LetterHeight = 5;
constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF;

using TRows = std::vector<std::string>;

TRows RowsOf(std::string_view drawing) {
  const std::string line = ReplaceAll(drawing, "\n", " ");
  TRows rows;
  for (const std::string_view row : Pieces(line, ' ')) {
    if (!row.empty()) rows.emplace_back(row);
  }
  return rows;
}

TRows Lettering(std::string_view letters) {
  TRows rows(LetterHeight);
  for (const char letter : letters) {
    const TRows drawn = RowsOf(Alphabet[letter - 'A']);
    for (int y = 0; y < LetterHeight; ++y) rows[y] += (rows[y].empty() ? "" : ".") + drawn[y];
  }
  return rows;
}

/// `pixel`, with its opacity kept, moved by `percent` towards `colour`.
std::uint32_t Mixed(std::uint32_t pixel, std::uint32_t colour, std::uint32_t percent) {
  std::uint32_t mixed = pixel & 0xFF000000;
  for (const int shift : {0, 8, 16}) {
    mixed |= ((pixel >> shift & 0xFF) * (100 - percent) + (colour >> shift & 0xFF) * percent) / 100 << shift;
  }
  return mixed;
}

TBitmap Tile(std::uint32_t colour) {
  constexpr double Radius = 3.5, Middle = (Size - 1) / 2.0;
  const auto intoCorner = [](int at) { return std::max(0.0, std::abs(at - Middle) - (Size / 2.0 - Radius)); };
  TBitmap tile{Size, Size};
  for (int y = 0; y < Size; ++y) {
    for (int x = 0; x < Size; ++x) {
      const double covered = std::clamp(Radius + 0.5 - std::hypot(intoCorner(x), intoCorner(y)), 0.0, 1.0);
      tile.Pixels.push_back(static_cast<std::uint32_t>(covered * 0xFF) << 24 |
                            Mixed(colour, Black, y < BandTop ? 0 : 40));
    }
  }
  return tile;
}

/// Draws the rows, centred, from `top` down.
void Stamp(TBitmap& tile, const TRows& rows, std::size_t top) {
  for (const std::string& row : rows) {
    std::size_t at = top++ * Size + (Size - row.size()) / 2;
    for (const char dot : row) {
      std::uint32_t& pixel = tile.Pixels.at(at++);
      if (dot != '.') pixel = Mixed(pixel, White, dot == '#' ? 100 : 50);
    }
  }
}

}  // namespace

void RegisterImages() {
  for (const TImage& image : Images) {
    TBitmap tile = Tile(image.Subject.Colour);
    const TRows glyph = RowsOf(image.Subject.Glyph);
    Stamp(tile, glyph, (BandTop - glyph.size() + 1) / 2);
    Stamp(tile, Lettering(image.Letters), LettersTop);
    RegisterBitmap(image.ResourceName, std::move(tile));
  }
}

}  // namespace kalvern::palette
