#include "base/json/JsonWriter.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/text/Numbers.h"

namespace pulselane {
namespace {

constexpr int kIndent = 4;

std::string Quoted(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// Always has a fraction or an exponent, so that it reads back as a double.
std::string DoubleLiteral(double number) {
  if (!std::isfinite(number)) throw FormatError("JSON cannot hold the number " + NumberText(number) + ".");
  std::string text = NumberText(number);
  if (text.find_first_of(".E") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

void JsonWriter::WriteName(std::string_view name) {
  WriteLiteral(Quoted(name));
  text_ += style_ == JsonStyle::Pretty ? ": " : ":";
  position_ = Position::AfterName;
}

void JsonWriter::Write(const Json& value) {
  switch (value.Kind()) {
    case JsonKind::None: return WriteLiteral("null");
    case JsonKind::String: return WriteLiteral(Quoted(value.AsString()));
    case JsonKind::Int:
    case JsonKind::Long: return WriteLiteral(NumberText(value.AsLong()));
    case JsonKind::Double: return WriteLiteral(DoubleLiteral(value.AsDouble()));
    case JsonKind::Boolean: return WriteLiteral(value.AsBool() ? "true" : "false");
    case JsonKind::Object:
      BeginObject();
      for (const auto& [name, member] : value.AsObject()) {
        WriteName(name);
        Write(member);
      }
      return EndObject();
    case JsonKind::Array:
      BeginArray();
      for (const Json& element : value.AsArray()) Write(element);
      return EndArray();
  }
}

void JsonWriter::Open(char bracket) {
  BeginItem();
  text_ += bracket;
  ++depth_;
  position_ = Position::Start;
}

void JsonWriter::Close(char bracket) {
  if (depth_ == 0) throw InvalidOperationError("No JSON object or array is open.");
  --depth_;
  if (position_ != Position::Start) BreakLine();
  text_ += bracket;
  position_ = Position::AfterValue;
}

void JsonWriter::BeginItem() {
  if (position_ == Position::AfterValue) text_ += ',';
  if (position_ != Position::AfterName && depth_ > 0) BreakLine();
}

void JsonWriter::BreakLine() {
  if (style_ != JsonStyle::Pretty) return;
  text_ += '\n';
  text_.append(static_cast<std::size_t>(depth_) * kIndent, ' ');
}

void JsonWriter::WriteLiteral(std::string_view literal) {
  BeginItem();
  text_ += literal;
  position_ = Position::AfterValue;
}

}  // namespace pulselane
