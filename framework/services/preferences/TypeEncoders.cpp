/*
 * Converts primitives through `Primitives`, versions through `Version` and everything else through
 * `JsonMapper`. A failure leaves as an exception, which `DefaultSerializer` takes as the sign to
 * try its next encoder.
 */
#include "framework/services/preferences/TypeEncoders.h"

#include <exception>

#include "base/Error.h"
#include "base/json/Json.h"
#include "base/text/Version.h"
#include "framework/services/json/JsonMapping.h"
#include "framework/services/text/Primitives.h"

namespace pulselane {
namespace {

void RequirePrimitive(const Type& type) {
  if (!Primitives::Include(type)) throw NotSupportedError(type.Name() + " is not a primitive type.");
}

}  // namespace

bool PrimitiveTypeEncoder::IsSupport(const Type& type) const { return Primitives::Include(type); }

std::string PrimitiveTypeEncoder::Encode(const Any& value) const {
  // Without this check a value of another type would be written as text that `Decode` then refuses
  // for that type.
  RequirePrimitive(value.GetType());
  return value.ToString();
}

Any PrimitiveTypeEncoder::Decode(const Type& type, std::string_view text) const {
  RequirePrimitive(type);
  return Primitives::Parse(text, type);
}

bool VersionTypeEncoder::IsSupport(const Type& type) const { return type.Is<Version>(); }

std::string VersionTypeEncoder::Encode(const Any& value) const { return value.As<Version>().ToString(); }

Any VersionTypeEncoder::Decode(const Type&, std::string_view text) const {
  // Nothing is a valid result here, so the serializer stops at it and asks no later encoder.
  return text.empty() ? Any() : Any(Version::Parse(text));
}

std::string JsonTypeEncoder::Encode(const Any& value) const try {
  return JsonMapper::ToJson(value).Write();
} catch (const Error&) {
  // The new error has an empty message; the reason is found only in the nested one. Exceptions not
  // derived from `Error` pass unwrapped.
  std::throw_with_nested(NotSupportedError(""));
}

Any JsonTypeEncoder::Decode(const Type& type, std::string_view text) const try {
  return JsonMapper::FromJson(Json::Parse(text), type);
} catch (const Error&) {
  std::throw_with_nested(NotSupportedError(""));
}

}  // namespace pulselane
