#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace kalvern {

/// The base of everything the library throws.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A request whose transfer failed, so that no whole answer arrived. The message is the request family's text, then
/// ": " and `Detail` when the HTTP client gave any.
class ETransferError : public Exception {
 public:
  ETransferError(const std::string& message, int error, std::string detail)
      : Exception(detail.empty() ? message : message + ": " + detail), FError(error), FDetail(std::move(detail)) {}

  /// The THttpError.
  int Error() const { return FError; }
  /// The HTTP client's words on why, such as "SSL certificate problem: certificate has expired", with the credentials
  /// of an address that they quote masked. Empty when it gave none.
  const std::string& Detail() const { return FDetail; }

 private:
  int FError;
  std::string FDetail;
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
