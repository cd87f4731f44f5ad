#pragma once

#include <string>

namespace kalvern {

// clang-format off
/// `icCongo` is the Democratic Republic of the Congo.
enum class TISO3166Country {
  icAndorra, icUnitedArabEmirates, icAfghanistan, icAlbania, icArmenia, icAngola, icAntarctica, icArgentina,
  icAustria, icAruba, icAzerbaijan, icBosniaAndHerzegovina, icBarbados, icBangladesh, icBelgium, icBurkinoFaso,
  icBulgaria, icBahrain, icBurundi, icBenin, icBermuda, icBolivia, icBrazil, icBahamas, icBotswana, icBelize,
  icCanada, icCongo, icSwitzerland, icCoteDIVoire, icChile, icCameroon, icChina, icColombia, icCostaRica, icCuba,
  icCapeVerde, icCuracao, icCyprus, icCzechRepublic, icGermany, icDenmark, icDominicanRepublic, icAlgeria, icEcuador,
  icEstonia, icEgypt, icEritrea, icSpain, icEthiopia, icFinland, icFiji, icFalklandIslands, icFaroeIslands, icFrance,
  icGabon, icUnitedKingdom, icGrenada, icGeorgia, icFrenchGuiana, icGhana, icGibraltar, icGreenland, icGambia,
  icGuinea, icGuadeloupe, icGreece, icGuatemala, icHongKong, icHonduras, icCroatia, icHaiti, icHungary, icIndonesia,
  icIreland, icIsrael, icIsleOfMan, icIndia, icIraq, icIran, icIceland, icItaly, icJersey, icJamaica, icJordan,
  icJapan, icKenya, icKyrgyzstan, icCambodia, icNorthKorea, icSouthKorea, icKuwait, icCaymanIslands, icKazakhstan,
  icLaos, icLebanon, icLiechtenstein, icSriLanka, icLiberia, icLithuania, icLuxembourg, icLatvia, icLibya, icMorocco,
  icMonaco, icMoldova, icMontenegro, icMadagascar, icMacedonia, icMali, icMyanmar, icMongolia, icMacao, icMartinique,
  icMauritania, icMontserrat, icMalta, icMauritius, icMaldives, icMalawi, icMexico, icMalaysia, icMozambique,
  icNamibia, icNiger, icNigeria, icNicaragua, icNetherlands, icNorway, icNepal, icNewZealand, icOman, icPanama,
  icPeru, icFrenchPolynesia, icPapuaNewGuinea, icPhilippines, icPakistan, icPoland, icPuertoRico, icPalestina,
  icPortugal, icParaguay, icQatar, icRomania, icSerbia, icRussianFederation, icRwanda, icSaudiArabia, icSeychelles,
  icSudan, icSweden, icSingapore, icSaintHelena, icSlovenia, icSlovakia, icSierraLeone, icSanMarino, icSenegal,
  icSomalia, icSuriname, icSouthSudan, icElSalvador, icSyria, icSwaziland, icChad, icTogo, icThailand, icTajikistan,
  icEastTimor, icTurkmenistan, icTunisia, icTurkey, icTrinidad, icTuvalu, icTaiwan, icTanzania, icUkraine, icUganda,
  icUnitedStates, icUruguay, icUzbekistan, icVatican, icVenezuela, icVietnam, icSamoa, icYemen, icSouthAfrica,
  icZambia, icZimbabwe, icAustralia, icNone
};
// clang-format on
using enum TISO3166Country;

/// The country's ISO 3166-1 alpha-2 code; empty for `icNone`.
std::string GetISO3166CountryID(TISO3166Country Country);

}  // namespace kalvern
