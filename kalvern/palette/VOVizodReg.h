#pragma once

namespace kalvern::palette {

/// Puts the components on the palette, with their images and their published properties. An IDE calls it, and so does
/// an application before it loads a form. A second call changes nothing.
void Register();

}  // namespace kalvern::palette

/// What an IDE looks up in the loaded library.
extern "C" void Kalvern_Register();
