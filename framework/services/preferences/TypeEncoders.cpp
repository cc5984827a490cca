#include "framework/services/preferences/TypeEncoders.h"

#include <algorithm>
#include <array>
#include <exception>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/json/Json.h"
#include "base/text/DateTime.h"
#include "base/text/Numbers.h"
#include "base/text/Version.h"
#include "framework/services/json/JsonMapping.h"

namespace pulselane {
namespace {

template <Numeric T>
std::string Write(T number) {
  return NumberText(number);
}
std::string Write(bool flag) { return std::string(BoolText(flag)); }
std::string Write(char character) { return {character}; }
std::string Write(DateTime time) { return DateTimeText(time); }
std::string Write(std::string text) { return text; }

template <class T>
std::optional<T> Read(std::string_view text) {
  if constexpr (Numeric<T>) {
    return TryParseNumber<T>(text);
  } else if constexpr (std::same_as<T, bool>) {
    return TryParseBool(text);
  } else if constexpr (std::same_as<T, char>) {
    return text.size() == 1 ? std::optional(text.front()) : std::nullopt;
  } else if constexpr (std::same_as<T, DateTime>) {
    return TryParseDateTime(text);
  } else {
    return std::string(text);
  }
}

/// How one primitive type is written and read. Reading gives nothing for a text that does not fit.
struct Primitive {
  const Type& (*GetType)();
  std::string (*Write)(const Any&);
  Any (*Read)(std::string_view);
};

template <class... T>
constexpr std::array<Primitive, sizeof...(T)> kTableOf{
    Primitive{&TypeOf<T>, [](const Any& value) { return Write(value.As<T>()); },
              [](std::string_view text) { return Any(Read<T>(text)); }}...};

const Primitive* FindPrimitive(const Type& type) {
  const auto& table = kTableOf<bool, char, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                               long long, unsigned long long, float, double, DateTime, std::string>;
  const auto found = std::ranges::find_if(table, [&](const Primitive& entry) { return entry.GetType() == type; });
  return found == table.end() ? nullptr : &*found;
}

const Primitive& RequirePrimitive(const Type& type) {
  if (const Primitive* primitive = FindPrimitive(type)) return *primitive;
  throw NotSupportedError(fmt::format("{} is not a primitive type.", type.Name()));
}

}  // namespace

bool PrimitiveTypeEncoder::IsSupport(const Type& type) const { return FindPrimitive(type) != nullptr; }

std::string PrimitiveTypeEncoder::Encode(const Any& value) const {
  return RequirePrimitive(value.GetType()).Write(value);
}

Any PrimitiveTypeEncoder::Decode(const Type& type, std::string_view text) const {
  Any value = RequirePrimitive(type).Read(text);
  if (!value.HasValue()) throw FormatError(fmt::format("\"{}\" is not a valid {}.", text, type.Name()));
  return value;
}

bool VersionTypeEncoder::IsSupport(const Type& type) const { return type.Is<Version>(); }

std::string VersionTypeEncoder::Encode(const Any& value) const { return value.As<Version>().ToString(); }

Any VersionTypeEncoder::Decode(const Type&, std::string_view text) const {
  return text.empty() ? Any() : Any(Version::Parse(text));
}

std::string JsonTypeEncoder::Encode(const Any& value) const try {
  return JsonMapper::ToJson(value).Write();
} catch (const Error&) {
  std::throw_with_nested(NotSupportedError(""));
}

Any JsonTypeEncoder::Decode(const Type& type, std::string_view text) const try {
  return JsonMapper::FromJson(Json::Parse(text), type);
} catch (const Error&) {
  std::throw_with_nested(NotSupportedError(""));
}

}  // namespace pulselane
