/*
 * Builds error messages and turns caught errors into text, rethrowing an exception pointer to
 * reach the object inside.
 */
#include "base/Error.h"

#include <fmt/format.h>

#include "base/reflection/TypeName.h"

namespace pulselane {
namespace {

// Null gives an empty string; a thrown value that is no `std::exception`, such as an int, gives
// "unknown error".
std::string Inspect(const std::exception_ptr& error, std::string (*read)(const std::exception&)) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return read(caught);
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

ArgumentNullError::ArgumentNullError() : ArgumentError("An argument is missing.") {}

ArgumentNullError::ArgumentNullError(std::string_view parameter)
    : ArgumentError(fmt::format("The argument '{}' is missing.", parameter)) {}

ObjectDisposedError::ObjectDisposedError(std::string_view objectName)
    : InvalidOperationError(fmt::format("'{}' has been disposed.", objectName)) {}

std::string MessageOf(const std::exception_ptr& error) {
  return Inspect(error, [](const std::exception& caught) { return std::string(caught.what()); });
}

// `typeid` on this reference yields the class that was thrown, not `std::exception`.
std::string ErrorText(const std::exception& error) { return ReadableName(typeid(error)) + ": " + error.what(); }

// The type of `read` selects the other overload, so this does not call itself.
std::string ErrorText(const std::exception_ptr& error) { return Inspect(error, ErrorText); }

}  // namespace pulselane
