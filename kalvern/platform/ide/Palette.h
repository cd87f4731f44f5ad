#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kalvern/platform/classes/Component.h"

// Like every registration of this folder, the palette takes no lock: fill it before a second thread reads it.
namespace kalvern {

struct TPaletteEntry {
  std::string Page, ClassName;
  std::unique_ptr<TComponent> (*Create)(TComponent* AOwner);
};

/// Appends the entry, or replaces the one with the same class name.
void RegisterComponent(TPaletteEntry Entry);

template <class TClass>
void RegisterComponent(const std::string& Page) {
  RegisterComponent({Page, ClassNameOf(typeid(TClass)), [](TComponent* AOwner) -> std::unique_ptr<TComponent> {
                       return std::make_unique<TClass>(AOwner);
                     }});
}

/// The entries of all pages, in the order of their registration.
const std::vector<TPaletteEntry>& Palette();
/// nullptr for a class that is not on the palette. Valid until the next registration.
const TPaletteEntry* FindClass(std::string_view ClassName);

}  // namespace kalvern
