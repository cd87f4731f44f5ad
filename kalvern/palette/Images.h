#pragma once

namespace kalvern::palette {

/// Registers an image of 24 by 24 pixels for each service component, under its class name in capital letters.
void RegisterImages();

}  // namespace kalvern::palette
