#pragma once

#include <string>
#include <string_view>

#include "kalvern/storage/datastore/Model.h"

namespace kalvern::datastore {

enum class TStringType { stDataStoreName, stTableName };
enum class TOperation { opInsert, opUpdate, opDelete };
using enum TStringType;
using enum TOperation;

/// A name as Dropbox takes it: without blanks, of at most 32 characters and, for a datastore, in lower case.
std::string FixString(std::string_view Text, TStringType Kind);

}  // namespace kalvern::datastore
