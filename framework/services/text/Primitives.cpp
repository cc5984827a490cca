/*
 * Converts text to a primitive value by testing the wanted type against each supported kind; a
 * value still empty after all the tests means failure.
 */
#include "framework/services/text/Primitives.h"

#include <fmt/format.h>

#include "base/Error.h"
#include "base/object/AnyNumber.h"
#include "base/text/DateTime.h"
#include "base/text/Numbers.h"

namespace pulselane::Primitives {

bool Include(const Type& type) {
  return type.Is<std::string>() || type.Is<bool>() || type.Is<char>() || type.Is<DateTime>() ||
         AnyNumberType([&]<class T>(T) { return type.Is<T>(); });
}

Any Parse(std::string_view text, const Type& type) {
  Any value;
  AnyNumberType([&]<class T>(T) {
    if (type.Is<T>()) value = ParseNumber<T>(text);
    return value.HasValue();
  });
  if (type.Is<std::string>()) value = std::string(text);
  if (type.Is<bool>()) value = TryParseBool(text);
  if (type.Is<DateTime>()) value = TryParseDateTime(text);
  // The size counts bytes, so "é", two bytes in UTF-8, is refused and ends in the `FormatError`
  // below.
  if (type.Is<char>() && text.size() == 1) value = text.front();
  if (!value.HasValue()) throw FormatError(fmt::format("\"{}\" is no {}.", text, type.Name()));
  return value;
}

}  // namespace pulselane::Primitives
