#pragma once

#include <string>
#include <string_view>

#include "base/json/Json.h"

namespace pulselane {

/// Writes JSON text piece by piece. It places commas and indentation, and trusts the caller to nest properly.
class JsonWriter {
 public:
  explicit JsonWriter(JsonStyle style = JsonStyle::Compact) : style_(style) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  /// Starts a member; its value comes next.
  void WriteName(std::string_view name);
  void Write(const Json& value);

  const std::string& Text() const { return text_; }

 private:
  /// What was written last.
  enum class Position { Start, AfterName, AfterValue };

  void Open(char bracket);
  void Close(char bracket);
  void BeginItem();
  void BreakLine();
  void WriteLiteral(std::string_view literal);

  JsonStyle style_;
  Position position_ = Position::Start;
  int depth_ = 0;
  std::string text_;
};

}  // namespace pulselane
