#pragma once

#include <cstdint>
#include <variant>

#include "kalvern/platform/classes/Collection.h"
#include "kalvern/platform/classes/DateTime.h"
#include "kalvern/platform/classes/StringList.h"
#include "kalvern/platform/formats/Json.h"

// The objects of this model refuse Assign, and with it their lists' SetItem and Assign: each throws Exception.
namespace kalvern::datastore {

/// A field's value: none, a text, a whole number, a floating-point number or a Boolean.
using TValue = std::variant<std::monostate, std::string, std::int64_t, double, bool>;

struct TDataStoreField {
  TValue Value;
  std::string FieldName;
  /// The application's to use.
  std::intptr_t Tag = 0;

  [[noreturn]] static void Assign(const TDataStoreField& Source);
};

class TDataStoreFields : public TCollection<TDataStoreField> {
 public:
  /// Appends a field, also when there is one of that name.
  TDataStoreField& AddPair(std::string AFieldName, TValue AValue);
  /// The value of the first field with exactly that name; std::monostate when there is none.
  TValue FieldByName(std::string_view AFieldName) const;
};

/// A record of a table.
struct TDataStoreRow {
  std::string ID, TableName;
  TDataStoreFields Fields;

  void AddData(std::string AName, std::string AValue) { Fields.AddPair(std::move(AName), std::move(AValue)); }
  /// Appends the record's fields. A list becomes its elements joined by "#", and a timestamp a text in the date and
  /// time format of the global C++ locale. Throws EConvertError for a timestamp that is none.
  void FromJSON(const TJSONObject& jo);
  [[noreturn]] static void Assign(const TDataStoreRow& Source);
};
using TDataStoreRows = TCollection<TDataStoreRow>;

/// A set of tables.
class TDataStore : public TCollectionItem {
 public:
  /// The handle by which Dropbox knows it.
  std::string ID;
  std::string DataStoreName, Title;
  /// The revision on which the next change is based.
  std::int64_t Revision = 0;
  /// When it was modified, with no zone shift.
  TDateTime DateTime;
  /// The rows of all tables, as GetRecords read them last. Changes do not touch them.
  TDataStoreRows Rows;

  /// Throws EConvertError for a revision or a time that is none.
  void FromJSON(const TJSONObject& jo);
  /// One more than the highest number with which the ID of one of Rows begins.
  std::string GetNewID() const;
  [[noreturn]] static void Assign(const TDataStore& Source);

  // These ask Dropbox through the datastore's component; without one they fail.

  /// Replaces Rows and gives their number. Gives 0, and leaves them, when Dropbox refuses; LastErrorDetail of the
  /// component then tells why.
  int GetRecords();
  /// A change that Dropbox confirms with the revision that it made gives true, moves Revision on and empties the
  /// component's LastError; any other gives false, keeps Revision and leaves its reason there. The table's name, the
  /// row's ID and the names of its fields lose their blanks and are cut at 32 characters. A field named "mtime" is sent
  /// as a timestamp.
  bool InsertRecord(const TDataStoreRow& Row);
  bool UpdateRecord(const TDataStoreRow& Row);
  bool DeleteRecord(const TDataStoreRow& Row);
  /// The same, but `FieldNames` are sent as they are. Without any, gives false and sends nothing.
  bool DeleteFields(const TDataStoreRow& Row, const TStrings& FieldNames);
  /// Stores the title and the time at Dropbox, not in this object, and reports nothing.
  void SetMetaData(const std::string& ATitle, TDateTime ADateTime);

 private:
  friend class TIWQelCustomDropBoxDataStore;

  void ReadRevision(const TJSONObject& jo);
};

class TDataStoreList : public TCollection<TDataStore> {
 public:
  using TCollection::TCollection;

  /// The first datastore with exactly that name, or nullptr; the index of the first with that handle, or -1.
  TDataStore* FindByName(std::string_view Name) { return FindBy(&TDataStore::DataStoreName, Name); }
  int IndexOf(std::string_view ID) const {
    return IndexWhere([&](const TDataStore& store) { return store.ID == ID; });
  }
};

}  // namespace kalvern::datastore
