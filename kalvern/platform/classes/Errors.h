#pragma once

#include <stdexcept>

namespace kalvern {

/// The base of everything the library throws.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A text is not the number or date it should be.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

/// An object or a JSON value is of another kind than the operation needs.
class EInvalidCast : public Exception {
 public:
  using Exception::Exception;
};

/// An index lies outside its list.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace kalvern
