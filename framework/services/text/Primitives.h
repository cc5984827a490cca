#pragma once

#include <string_view>

#include "base/reflection/Type.h"

/// The values that `Any::ToString` writes without loss: numbers, booleans, characters, dates and texts.
namespace pulselane::Primitives {

bool Include(const Type& type);

/// Reads such a text back. Throws `FormatError` for a text that is no value of the type, as every text is for a type
/// that is not primitive, and `OverflowError` for a number that does not fit.
Any Parse(std::string_view text, const Type& type);

}  // namespace pulselane::Primitives
