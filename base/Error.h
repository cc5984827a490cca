#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pulselane {

/// Root of the error family, and the error for failures that need no class of their own.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An argument that the operation cannot work with.
class ArgumentError : public Error {
 public:
  using Error::Error;
};

/// A required argument is missing. The message names it.
class ArgumentNullError : public ArgumentError {
 public:
  /// Names no parameter.
  ArgumentNullError();
  explicit ArgumentNullError(std::string_view parameter);
};

/// An index, count or value outside the range that the operation accepts.
class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

/// A call that does not fit the object's present state.
class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

/// A service was used after it had shut down. The message names it.
class ObjectDisposedError : public InvalidOperationError {
 public:
  explicit ObjectDisposedError(std::string_view objectName);
};

/// An operation that this object, or this thread, never offers.
class NotSupportedError : public Error {
 public:
  using Error::Error;
};

/// An operation of an interface that this back end does not provide.
class NotImplementedError : public Error {
 public:
  using Error::Error;
};

/// A value is not of the type that it was asked for as.
class InvalidCastError : public Error {
 public:
  using Error::Error;
};

/// An empty reference, or the handle of a destroyed object, was used.
class NullReferenceError : public Error {
 public:
  using Error::Error;
};

/// A type lacks the constructor, field or method that was asked for.
class MissingMemberError : public Error {
 public:
  using Error::Error;
};

/// A table has no entry under the key.
class KeyNotFoundError : public Error {
 public:
  using Error::Error;
};

/// Text or bytes that do not follow their format.
class FormatError : public Error {
 public:
  using Error::Error;
};

/// A number that does not fit its type.
class OverflowError : public Error {
 public:
  using Error::Error;
};

/// Reading, writing or transferring failed.
class IoError : public Error {
 public:
  using Error::Error;
};

/// A file or folder that had to exist does not.
class FileNotFoundError : public IoError {
 public:
  using IoError::IoError;
};

/// A wait ran out of time.
class TimeoutError : public Error {
 public:
  using Error::Error;
};

/// The work was cancelled before it finished.
class OperationCanceledError : public Error {
 public:
  explicit OperationCanceledError(const std::string& message = "The operation was canceled.") : Error(message) {}
};

/// The message of a caught error; empty when there is no error.
std::string MessageOf(const std::exception_ptr& error);

/// An error as log lines show it: "FormatError: the message".
std::string ErrorText(const std::exception& error);
std::string ErrorText(const std::exception_ptr& error);

}  // namespace pulselane
