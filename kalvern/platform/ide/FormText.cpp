#include "kalvern/platform/ide/FormText.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/formats/Json.h"
#include "kalvern/platform/ide/Palette.h"
#include "kalvern/platform/ide/Properties.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

using enum TProperty::TKind;

constexpr std::string_view ObjectWord = "object ", EndWord = "end";

std::string ValueText(const TProperty& property) {
  std::string value = property.Kind == Text ? '"' + EscapeJSONString(property.Get()) + '"' : property.Get();
  const bool json = property.Kind == Text || property.Kind == Lines;
  if (json && !TJSONValue::Parse(value)) throw Exception("the text is not UTF-8");
  return value;
}

void WriteProperties(std::string& text, const TComponent& component, const std::string& prefix,
                     const std::vector<TProperty>& properties) {
  for (const TProperty& property : properties) {
    if (!property.Stored) continue;
    const std::string path = prefix + property.Name;
    if (property.Parts) {
      WriteProperties(text, component, path + ".", property.Parts());
      continue;
    }
    try {
      if (const auto value = ValueText(property); !value.empty()) text += "  " + path + " = " + value + "\n";
    } catch (const Exception& error) {
      throw Exception("Cannot store " + component.Name + "." + path + ": " + error.what());
    }
  }
}

/// The property at the end of `path`. The index behind a list's last item appends one.
TProperty FindStored(TComponent& component, std::string_view path) {
  TProperty at{.Kind = Object, .Type = typeid(component), .Parts = [&] { return PublishedProperties(component); }};
  for (const std::string_view name : Pieces(path, '.')) {
    if (at.Add && name == std::to_string(at.Parts().size())) at.Add();
    auto parts = at.Parts ? at.Parts() : std::vector<TProperty>();
    const auto found = std::ranges::find(parts, name, &TProperty::Name);
    if (found == parts.end()) throw EConvertError(component.ClassName() + " has no such property");
    if (!found->Stored) throw EConvertError("the property is not kept in a form");
    at = std::move(*found);
  }
  if (!at.Set) throw EConvertError("the property takes no value of its own");
  return at;
}

/// A trimmed text on both sides of the first `mark`; the second is empty when there is none.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view line, char mark) {
  const auto at = line.find(mark);
  return {Trim(line.substr(0, at)), at == std::string_view::npos ? "" : Trim(line.substr(at + 1))};
}

class TFormReader {
 public:
  explicit TFormReader(TComponent& form) : FForm(form) {}

  /// `place` precedes the line's number in an error.
  TFormComponents Read(std::string_view text, const std::string& place) {
    try {
      for (const std::string_view line : Pieces(text, '\n')) {
        ++FLine;
        ReadLine(Trim(line));
      }
      if (FOpenedAt) {
        FLine = FOpenedAt;
        throw EConvertError("the object has no \"end\"");
      }
      // Only now, because a reference may name a component further down.
      for (const TAssignment& assignment : FAssignments) Assign(assignment);
    } catch (const EConvertError& error) {
      throw EConvertError(place + std::to_string(FLine) + ": " + error.what());
    }
    return std::move(FComponents);
  }

 private:
  struct TAssignment {
    int Line;
    TComponent* Component;
    std::string_view Path, Value;
  };

  void ReadLine(std::string_view line) {
    if (line.empty()) return;
    if (!FOpenedAt) return Open(line);
    if (line == EndWord) {
      FOpenedAt = 0;
      return;
    }
    const auto [path, value] = SplitAt(line, '=');
    if (value.empty() || !IsValidIdent(ReplaceAll(path, ".", "_"))) {
      throw EConvertError(R"(expected "Property = value" or "end")");
    }
    FAssignments.push_back({FLine, FComponents.back().get(), path, value});
  }

  void Open(std::string_view line) {
    const auto [name, className] = SplitAt(line.starts_with(ObjectWord) ? line.substr(ObjectWord.size()) : "", ':');
    if (!IsValidIdent(name) || !IsValidIdent(className)) throw EConvertError("expected \"object Name: Class\"");
    const TPaletteEntry* entry = FindClass(className);
    if (!entry) throw EConvertError("the class " + std::string(className) + " is not on the palette");
    if (FindComponent(&FForm, name)) throw EConvertError("the name " + std::string(name) + " is taken");
    FComponents.emplace_back(entry->Create(&FForm))->Name = name;
    FOpenedAt = FLine;
  }

  void Assign(const TAssignment& assignment) {
    FLine = assignment.Line;
    try {
      const TProperty property = FindStored(*assignment.Component, assignment.Path);
      if (property.Kind != Text) return property.Set(assignment.Value);
      const auto text = TJSONValue::Parse(assignment.Value);
      if (!text.IsString()) throw EConvertError("expected a text in double quotes");
      property.Set(text.Text());
    } catch (const EConvertError& error) {
      throw EConvertError(std::string(assignment.Path) + ": " + error.what());
    }
  }

  TComponent& FForm;
  TFormComponents FComponents;
  std::vector<TAssignment> FAssignments;
  int FLine = 0;
  /// The line of the object that has not ended yet, or 0.
  int FOpenedAt = 0;
};

}  // namespace

std::string FormToText(const TComponent& Form) {
  std::string text;
  for (TComponent* component : Form.Components()) {
    const std::string className = component->ClassName();
    if (!FindClass(className)) continue;
    if (FindComponent(&Form, component->Name) != component) {
      throw Exception("Cannot store a " + className + " without a valid name of its own");
    }
    if (!text.empty()) text += '\n';
    text.append(ObjectWord).append(component->Name + ": " + className + "\n");
    WriteProperties(text, *component, "", PublishedProperties(*component));
    text.append(EndWord) += '\n';
  }
  return text;
}

TFormComponents TextToForm(std::string_view Text, TComponent& Form) { return TFormReader(Form).Read(Text, "Line "); }

void SaveForm(const std::string& FileName, const TComponent& Form) {
  TReplacingFile file(FileName, TReplacingFile::TKind::Private);
  file.Append(FormToText(Form));
  file.Commit();
}

TFormComponents LoadForm(const std::string& FileName, TComponent& Form) {
  return TFormReader(Form).Read(TFileStream(FileName).ReadAll(), FileName + ", line ");
}

}  // namespace kalvern
