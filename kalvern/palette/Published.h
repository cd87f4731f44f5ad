#pragma once

namespace kalvern::palette {

/// Registers the settings and the events of every component. What a service answers is not published.
void RegisterPublishedProperties();

}  // namespace kalvern::palette
