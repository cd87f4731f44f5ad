#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kalvern/platform/classes/Component.h"

// The configuration of the components that one owner, the form, has:
//
//   object Drive: TKoxQelDropBox
//     App.Key = "k3y"
//     ServerController = Controller
//   end
namespace kalvern {

using TFormComponents = std::vector<std::unique_ptr<TComponent>>;

/// The stored properties, secrets included, of each component of `Form` whose class is on the palette. Throws Exception
/// for what could not be loaded again, such as a component without a name of its own.
std::string FormToText(const TComponent& Form);
/// Creates the text's components, with `Form` as their owner, for the caller to keep. A property that the text lacks
/// keeps its default. Throws EConvertError with the line's number, never with a value, and then leaves nothing behind.
[[nodiscard]] TFormComponents TextToForm(std::string_view Text, TComponent& Form);

/// The same with a file, which is replaced in one step and is for its owner's eyes only.
void SaveForm(const std::string& FileName, const TComponent& Form);
[[nodiscard]] TFormComponents LoadForm(const std::string& FileName, TComponent& Form);

}  // namespace kalvern
