#pragma once

#include "kalvern/core/wire/WireText.h"
#include "kalvern/storage/datastore/Changes.h"
#include "kalvern/storage/datastore/Model.h"

// A change list is JSON that travels in a query, encoded but for its brackets and commas.
namespace kalvern::datastore {

/// Append to `Address` the change list of one operation on a row, and the one that deletes some of its fields.
void AddRowChange(TAddress& Address, const TDataStoreRow& Row, TOperation Operation);
void AddFieldDeletion(TAddress& Address, const TDataStoreRow& Row, const TStrings& FieldNames);

}  // namespace kalvern::datastore
