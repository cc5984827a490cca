/*
 * Adds hashing, Base64 and JSON conveniences, and teaches the JSON mapper about reflected types
 * and the engine's value types. Register installs those converters in the mapper, so it has to run
 * before values that depend on them are mapped, for instance through AddField.
 */
#include "framework/services/json/JsonHelper.h"

#include <utility>

#include <fmt/format.h>

#include "base/Global.h"
#include "base/crypto/Crypto.h"
#include "base/math/Math.h"
#include "framework/services/json/JsonMapping.h"
#include "framework/services/reflection/TypeEx.h"

namespace pulselane::JsonHelper {
namespace {

// Held in a Global, so that repeated calls of Register see the same flag.
struct Registration {
  bool Done = false;
};

/// Writes a type as an object of these fields, in this order.
void ExportFields(const Type& type, std::vector<std::string> names) {
  // The exporter runs long after this function returns. It therefore owns the names but refers to
  // the type, which must outlive it. Each name must be a field of the type, because the lookup
  // result is dereferenced directly.
  JsonMapper::RegisterExporter(type, [&type, names = std::move(names)](const Any& value) {
    Json json;
    for (const std::string& name : names) json.Set(name, JsonMapper::ToJson(type.FindField(name)->Get(value)));
    return json;
  });
}

}  // namespace

std::string GetMD5(std::string_view text) { return GetMD5(AsBytes(text)); }

std::string GetMD5(ByteSpan bytes) { return ToHex(Md5(bytes)); }

std::string GetBase64(std::string_view text) { return ToBase64(AsBytes(text)); }

void WriteProperty(JsonWriter& writer, std::string_view name, const Json& value) {
  writer.WriteName(name);
  writer.Write(value);
}

std::string ToFormatJson(const Json& value) { return value.Write(JsonStyle::Pretty); }

std::optional<std::string> GetJsonStrField(const Json& value, std::string_view field) {
  // A missing field and a null one give the same empty result. The presence test comes first so
  // that At is reached only for a field that exists.
  if (!HasField(value, field) || value.At(field).IsNull()) return std::nullopt;
  return value.At(field).AsString();
}

void AddField(Json& value, std::string key, const Any& member) {
  // The check comes before Set, so a duplicate key throws and leaves the object unchanged.
  if (value.Find(key)) throw ArgumentError(fmt::format("The JSON object already has a member \"{}\".", key));
  value.Set(std::move(key), JsonMapper::ToJson(member));
}

void Register() {
  // The flag is raised before the work starts, and later calls return here without registering
  // again.
  if (std::exchange(Global<Registration>::Get().Done, true)) return;
  // A type is written as its full name and found again by that name on import. The value types
  // below get exporters only.
  JsonMapper::RegisterExporter(TypeOf<Type>(), [](const Any& type) { return type.As<const Type*>()->FullName(); });
  JsonMapper::RegisterImporter(TypeOf<Type>(), [](const Json& name) { return TypeEx::FindType(name.AsString()); });
  ExportFields(TypeOf<Vector2>(), {"x", "y"});
  ExportFields(TypeOf<Vector3>(), {"x", "y", "z"});
  ExportFields(TypeOf<Vector4>(), {"x", "y", "z", "w"});
  ExportFields(TypeOf<Quaternion>(), {"x", "y", "z", "w"});
  ExportFields(TypeOf<Color>(), {"r", "g", "b", "a"});
  ExportFields(TypeOf<Color32>(), {"r", "g", "b", "a"});
  ExportFields(TypeOf<Bounds>(), {"center", "size"});
  ExportFields(TypeOf<Rect>(), {"x", "y", "width", "height"});
  ExportFields(TypeOf<RectOffset>(), {"top", "left", "bottom", "right"});
}

}  // namespace pulselane::JsonHelper
