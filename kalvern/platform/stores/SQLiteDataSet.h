#pragma once

#include <memory>
#include <vector>

#include "kalvern/platform/stores/DataSet.h"

namespace kalvern {

/// One row of a table in an SQLite database, chosen by the value of a key field. Field names match without regard to
/// letter case. Every failure throws Exception with SQLite's reason.
class TSQLiteDataSet : public TDataSet {
 public:
  /// Opens the database; a missing file is created for its owner's eyes only.
  explicit TSQLiteDataSet(const std::string& FileName, TComponent* AOwner = nullptr);

  /// Runs one statement of the application's own, such as the one that creates the table.
  void ExecSQL(const std::string& Statement);
  /// Makes the row whose `KeyField` holds `Key` the current record. A missing row reads as empty, and the first Post
  /// inserts it.
  void Open(std::string_view Table, std::string_view KeyField, std::string_view Key);
  void Close() { FTable.clear(); }

  bool Active() const override { return !FTable.empty(); }
  std::optional<std::string> FieldText(std::string_view FieldName) const override;
  void Edit() override { FChanges.clear(); }
  void SetFieldText(std::string_view FieldName, std::string_view Text) override;
  void Post() override;

 private:
  /// The first column of the first row, if the statement gives a row.
  std::optional<std::string> Run(const std::string& sql, const std::vector<std::string>& values = {}) const;
  bool HasField(std::string_view table, std::string_view name) const;

  std::shared_ptr<void> FDatabase;
  std::string FTable, FKeyField, FKey;
  std::vector<std::pair<std::string, std::string>> FChanges;
};

}  // namespace kalvern
