#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "base/json/Json.h"
#include "base/json/JsonWriter.h"
#include "base/object/Any.h"

/// Shorthands for parsed values, and digests of texts. A value of the wrong kind is an `InvalidCastError`.
namespace pulselane::JsonHelper {

/// 32 lower-case hexadecimal digits.
std::string GetMD5(std::string_view text);
std::string GetMD5(ByteSpan bytes);
std::string GetBase64(std::string_view text);

void WriteProperty(JsonWriter& writer, std::string_view name, const Json& value);
std::string ToFormatJson(const Json& value);

inline bool HasField(const Json& value, std::string_view key) { return value.AsObject().contains(key); }
/// No text when the member is missing or null.
std::optional<std::string> GetJsonStrField(const Json& value, std::string_view field);
/// Throws `ArgumentError` when the member exists.
void AddField(Json& value, std::string key, const Any& member);
inline void RemoveField(Json& value, std::string_view key) { value.AsObject().erase(key); }

inline std::string GetJsonString(const Json& value) { return value.AsString(); }
inline int GetJsonInt(const Json& value) { return value.AsInt(); }
inline bool GetJsonBool(const Json& value) { return value.AsBool(); }
inline std::int64_t GetJsonLong(const Json& value) { return value.AsLong(); }
inline double GetJsonDouble(const Json& value) { return value.AsDouble(); }
inline float GetJsonFloat(const Json& value) { return value.AsFloat(); }

inline void SetJsonString(Json& value, std::string text) { value = std::move(text); }
inline void SetJsonInt(Json& value, int number) { value = number; }
inline void SetJsonBool(Json& value, bool flag) { value = flag; }
inline void SetJsonFloat(Json& value, float number) { value = static_cast<double>(number); }

/// Teaches `JsonMapper` the forms of types, vectors, rotations, colours and rectangles. Only the first call acts.
void Register();

}  // namespace pulselane::JsonHelper
