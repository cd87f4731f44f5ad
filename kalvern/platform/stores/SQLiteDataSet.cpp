/*
 * Presents one row of an SQLite table as text fields, with each statement going through Run. Open
 * only remembers the table and the key, and every read looks the row up anew. Changes gather in
 * memory until Post writes them in one UPDATE, or in an INSERT when no row matched. Table and
 * field names are quoted into the SQL, while values are bound.
 */
#include "kalvern/platform/stores/SQLiteDataSet.h"

#include <sqlite3.h>

#include <utility>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

std::string Quoted(std::string_view name) { return '"' + ReplaceAll(name, "\"", "\"\"") + '"'; }

[[noreturn]] void Fail(sqlite3* database) { throw Exception(std::string("SQLite: ") + sqlite3_errmsg(database)); }

}  // namespace

TSQLiteDataSet::TSQLiteDataSet(const std::string& FileName, TComponent* AOwner) : TDataSet(AOwner) {
  if (FileName != ":memory:") TouchPrivateFile(FileName);
  sqlite3* database = nullptr;
  // Without SQLITE_OPEN_CREATE, SQLite makes no file itself; the empty one made above counts as an
  // empty database.
  const int result = sqlite3_open_v2(FileName.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr);
  // Owned before the check, since a failed open can still give a handle, which must be closed.
  FDatabase.reset(database, sqlite3_close);
  if (result != SQLITE_OK) Fail(database);
  sqlite3_busy_timeout(database, 10'000);
}

void TSQLiteDataSet::ExecSQL(const std::string& Statement) { Run(Statement); }

void TSQLiteDataSet::Open(std::string_view Table, std::string_view KeyField, std::string_view Key) {
  Close();
  if (!HasField(Table, KeyField)) throw Exception("SQLite: no field " + Quoted(KeyField) + " in " + Quoted(Table));
  FTable = Table;
  FKeyField = KeyField;
  FKey = Key;
}

std::optional<std::string> TSQLiteDataSet::FieldText(std::string_view FieldName) const {
  // SQLite may take an unknown name in double quotes for a string literal, and the SELECT would
  // then return the name itself.
  if (!HasField(FTable, FieldName)) return std::nullopt;
  return Run("SELECT " + Quoted(FieldName) + " FROM " + Quoted(FTable) + " WHERE " + Quoted(FKeyField) + " = ?", {FKey})
      .value_or("");
}

void TSQLiteDataSet::SetFieldText(std::string_view FieldName, std::string_view Text) {
  FChanges.emplace_back(FieldName, Text);
}

void TSQLiteDataSet::Post() {
  if (FChanges.empty()) return;
  std::vector<std::string> names, values;
  for (auto& [name, value] : std::exchange(FChanges, {})) {
    names.push_back(Quoted(name));
    values.push_back(std::move(value));
  }
  values.push_back(FKey);
  const auto table = Quoted(FTable), key = Quoted(FKeyField);
  // RETURNING gives a row for each updated record, so no result means that the key is missing. The
  // values fit both statements: for fields a and b they are a, b and the key.
  if (Run("UPDATE " + table + " SET " + Join(names, " = ?, ") + " = ? WHERE " + key + " = ? RETURNING 1", values))
    return;
  const std::vector<std::string_view> marks(values.size(), "?");
  Run("INSERT INTO " + table + " (" + Join(names, ", ") + ", " + key + ") VALUES (" + Join(marks, ", ") + ")", values);
}

bool TSQLiteDataSet::HasField(std::string_view table, std::string_view name) const {
  return Run("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE",
             {std::string(table), std::string(name)})
      .has_value();
}

std::optional<std::string> TSQLiteDataSet::Run(const std::string& sql, const std::vector<std::string>& values) const {
  auto* database = static_cast<sqlite3*>(FDatabase.get());
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) Fail(database);
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);
  for (int index = 0; const auto& value : values) {
    // The null destructor is SQLITE_STATIC: SQLite makes no copy, so the values must outlive the
    // statement.
    sqlite3_bind_text(statement, ++index, value.data(), static_cast<int>(value.size()), nullptr);
  }
  std::optional<std::string> first;
  // Steps on to SQLITE_DONE after the first row, so that the statement completes and a later error
  // still throws.
  for (int result = sqlite3_step(statement); result != SQLITE_DONE; result = sqlite3_step(statement)) {
    if (result != SQLITE_ROW) Fail(database);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (!first) first.emplace(text ? text : "", sqlite3_column_bytes(statement, 0));
  }
  return first;
}

}  // namespace kalvern
