#include "kalvern/core/helpers/Countries.h"

namespace kalvern {

std::string GetISO3166CountryID(TISO3166Country Country) {
  // In the order of the enumeration.
  constexpr std::string_view Codes =
      "AD AE AF AL AM AO AQ AR AT AW AZ BA BB BD BE BF BG BH BI BJ BM BO BR BS BW BZ CA CD CH CI CL CM CN CO CR CU "
      "CV CW CY CZ DE DK DO DZ EC EE EG ER ES ET FI FJ FK FO FR GA GB GD GE GF GH GI GL GM GN GP GR GT HK HN HR HT "
      "HU ID IE IL IM IN IQ IR IS IT JE JM JO JP KE KG KH KP KR KW KY KZ LA LB LI LK LR LT LU LV LY MA MC MD ME MG "
      "MK ML MM MN MO MQ MR MS MT MU MV MW MX MY MZ NA NE NG NI NL NO NP NZ OM PA PE PF PG PH PK PL PR PS PT PY QA "
      "RO RS RU RW SA SC SD SE SG SH SI SK SL SM SN SO SR SS SV SY SZ TD TG TH TJ TL TM TN TR TT TV TW TZ UA UG US "
      "UY UZ VA VE VN WS YE ZA ZM ZW AU ";
  static_assert(Codes.size() == 3 * static_cast<std::size_t>(icNone));
  return std::string(Codes.substr(3 * static_cast<std::size_t>(Country), 2));
}

}  // namespace kalvern
