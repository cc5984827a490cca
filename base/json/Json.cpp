#include "base/json/Json.h"

#include <array>

#include <fmt/format.h>

#include "base/json/JsonWriter.h"

namespace pulselane {
namespace {

[[noreturn]] void ThrowWrongKind(JsonKind wanted, JsonKind found) {
  constexpr std::array kNames = {"null",       "an object",        "an array", "a string",
                                 "an integer", "a 64-bit integer", "a number", "a boolean"};
  throw InvalidCastError(fmt::format("Expected {} in the JSON but found {}.", kNames[static_cast<std::size_t>(wanted)],
                                     kNames[static_cast<std::size_t>(found)]));
}

}  // namespace

template <JsonKind kKind>
const auto& Json::Get() const {
  if (Kind() != kKind) ThrowWrongKind(kKind, Kind());
  return std::get<static_cast<std::size_t>(kKind)>(value_);
}

const Json::Object& Json::AsObject() const { return Get<JsonKind::Object>(); }
Json::Object& Json::AsObject() { return const_cast<Object&>(Get<JsonKind::Object>()); }
const Json::Array& Json::AsArray() const { return Get<JsonKind::Array>(); }
Json::Array& Json::AsArray() { return const_cast<Array&>(Get<JsonKind::Array>()); }
const std::string& Json::AsString() const { return Get<JsonKind::String>(); }
bool Json::AsBool() const { return Get<JsonKind::Boolean>(); }
std::int32_t Json::AsInt() const { return Get<JsonKind::Int>(); }
std::int64_t Json::AsLong() const { return IsInt() ? AsInt() : Get<JsonKind::Long>(); }
double Json::AsDouble() const { return IsInt() || IsLong() ? static_cast<double>(AsLong()) : Get<JsonKind::Double>(); }

const Json* Json::Find(std::string_view name) const {
  if (!IsObject()) return nullptr;
  const auto found = AsObject().find(name);
  return found == AsObject().end() ? nullptr : &found->second;
}

const Json& Json::At(std::string_view name) const {
  const auto found = AsObject().find(name);
  if (found == AsObject().end()) throw KeyNotFoundError(fmt::format("The JSON object has no member \"{}\".", name));
  return found->second;
}

void Json::Set(std::string name, Json value) {
  if (IsNull()) value_.emplace<Object>();
  AsObject().insert_or_assign(std::move(name), std::move(value));
}

void Json::Append(Json element) {
  if (IsNull()) value_.emplace<Array>();
  AsArray().push_back(std::move(element));
}

std::string Json::Write(JsonStyle style) const {
  JsonWriter writer(style);
  writer.Write(*this);
  return writer.Text();
}

std::string Json::ToString() const { return IsString() ? AsString() : Write(); }

bool Json::operator==(const Json& other) const { return value_ == other.value_; }

}  // namespace pulselane
