#pragma once

#include <optional>

#include "kalvern/core/wire/WireText.h"
#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

// Times are UTC, in whole seconds. A reader leaves alone what its object does not mention, and throws EConvertError or
// EInvalidCast for a time, a position or attachments of the wrong kind.
namespace kalvern::pryv {

using TStringArray = std::vector<std::string>;

/// An event. It remembers what its properties cannot hold (a fraction of a second, a content that is no text, an
/// altitude), so that writing it back changes only what the application changed.
class TPryvObject : public TObject {
 public:
  std::string ID, StreamID;
  /// 0 lets the service choose the present.
  TDateTime DateTime;
  std::string Description;
  TStringList Tags;
  TDateTime Created, Updated;

  virtual void FromJSON(const TJSONObject& jo);
  /// The body of a create or an update, and the same in the order in which it goes with a file.
  TJSONText ToJSON() const;
  TJSONText ToUploadJSON() const;

 protected:
  /// The members "type" and "content", each with its comma.
  virtual TJSONText TypeAndContent() const { return {}; }

 private:
  TJSONText TimeAndTags() const;
  TJSONText Enclosed(const TJSONText& first, const TJSONText& second) const;

  TJSONValue FTimeAsRead;
  bool FHadTags = false;
};

/// A note.
class TPryvText : public TPryvObject {
 public:
  /// Empty when the service holds an object or an array.
  std::string Content;

  void FromJSON(const TJSONObject& jo) override;

 protected:
  TJSONText TypeAndContent() const override { return WithContent("note/txt"); }
  TJSONText WithContent(std::string_view Type) const;

 private:
  std::optional<TJSONValue> FContentAsRead;
};

/// An event of any type that has no class of its own.
class TPryvValue : public TPryvText {
 public:
  /// The event's type, such as "mass/kg".
  std::string UnitValue;

  /// Content as a number. The getters throw EConvertError when it is none.
  double AsFloat() const { return StrTo<double>(Content); }
  int AsInteger() const { return StrTo<int>(Content); }
  void SetAsFloat(double Value) { Content = FloatToStr(Value); }
  void SetAsInteger(int Value) { Content = std::to_string(Value); }

 protected:
  TJSONText TypeAndContent() const override { return WithContent(UnitValue); }
};

class TPryvPosition : public TPryvObject {
 public:
  double Latitude = 0, Longitude = 0;

  void FromJSON(const TJSONObject& jo) override;

 protected:
  TJSONText TypeAndContent() const override;

 private:
  TJSONObject FContentAsRead;
};

/// A picture or a file shows its first attachment. Whoever has the address can read the attachment. FromJSON leaves it
/// without the scheme and the user's name, which the component puts in front.
class TPryvPicture : public TPryvObject {
 public:
  std::string ImageURL, FileName;

  void FromJSON(const TJSONObject& jo) override;

 protected:
  TJSONText TypeAndContent() const override;
};

class TPryvFile : public TPryvObject {
 public:
  std::string FileURL, FileName;

  void FromJSON(const TJSONObject& jo) override;

 protected:
  TJSONText TypeAndContent() const override;
};

/// An empty event of the class that stands for `Type`.
std::unique_ptr<TPryvObject> CreateEvent(std::string_view Type);

class TPryvStreamItem;

class TPryvStreams : public TCollection<TPryvStreamItem> {
 public:
  using TCollection::TCollection;

  /// The first stream with that identifier in the whole tree, depth first; nullptr when there is none.
  TPryvStreamItem* FindStreamById(std::string_view ID);
};

class TPryvStreamItem : public TCollectionItem {
 public:
  std::string ID;
  /// Empty for a stream at the top.
  std::string ParentID;
  /// The stream's name.
  std::string Summary;
  TDateTime Created, Updated;
  TPryvStreams SubStreams{this};

  /// Replaces SubStreams when the object lists children.
  void FromJSON(const TJSONObject& jo);
  TJSONText ToJSON() const;
  /// Copies all but the sub-streams.
  void Assign(const TPryvStreamItem& Source);
  std::string GetDisplayName() const override { return TextOrIndex(Summary); }
};

}  // namespace kalvern::pryv
