#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/object/Any.h"

namespace pulselane {

/// Fills in a format text that is known only at run time, such as a translation. A placeholder is
/// "{index[,width][:format]}": a negative width pads on the right, and the format is one that `NumberText` takes and
/// applies to numbers only. "{{" and "}}" stand for braces. Throws `FormatError` for a malformed text or an index
/// without an argument.
std::string FormatArguments(std::string_view format, Arguments arguments);

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments) {
  return FormatArguments(format, std::array<Any, sizeof...(Args)>{Any(arguments)...});
}

}  // namespace pulselane
