#pragma once

#include "kalvern/core/wire/WireText.h"
#include "kalvern/storage/datastore/Model.h"

// A change list is JSON that travels in a query, encoded but for its brackets and commas.
namespace kalvern::datastore {

enum class TStringType { stDataStoreName, stTableName };
enum class TOperation { opInsert, opUpdate, opDelete };
using enum TStringType;
using enum TOperation;

/// A name as Dropbox takes it: without blanks, of at most 32 characters and, for a datastore, in lower case.
std::string FixString(std::string_view Text, TStringType Kind);

/// Append to `Address` the change list of one operation on a row, and the one that deletes some of its fields.
void AddRowChange(TAddress& Address, const TDataStoreRow& Row, TOperation Operation);
void AddFieldDeletion(TAddress& Address, const TDataStoreRow& Row, const TStrings& FieldNames);

}  // namespace kalvern::datastore
