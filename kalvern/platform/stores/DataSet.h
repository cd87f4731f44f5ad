#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kalvern/platform/classes/Component.h"

namespace kalvern {

/// The current record of a table. Implement it to keep tokens in any database; a failure throws.
class TDataSet : public TComponent {
 public:
  using TComponent::TComponent;

  /// Whether there is a current record.
  virtual bool Active() const = 0;
  /// The text of a field; nothing when the table has no such field.
  virtual std::optional<std::string> FieldText(std::string_view FieldName) const = 0;
  /// Begins a change of the record, which Post stores as a whole.
  virtual void Edit() = 0;
  virtual void SetFieldText(std::string_view FieldName, std::string_view Text) = 0;
  virtual void Post() = 0;
};

/// Points components at a data set, which can so be exchanged in one place.
class TDataSource : public TComponent {
 public:
  using TComponent::TComponent;

  /// Borrowed; becomes nullptr when the data set is destroyed.
  TDataSet* DataSet() const { return static_cast<TDataSet*>(FDataSet); }
  void SetDataSet(TDataSet* Value) {
    FDataSet = Value;
    if (Value) FreeNotification(*Value);
  }

 protected:
  void Notification(TComponent* AComponent, TNotification Operation) override {
    if (Operation == TNotification::Removed && AComponent == FDataSet) FDataSet = nullptr;
    TComponent::Notification(AComponent, Operation);
  }

 private:
  TComponent* FDataSet = nullptr;
};

}  // namespace kalvern
