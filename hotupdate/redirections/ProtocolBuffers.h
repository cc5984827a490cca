#pragma once

#include <string>
#include <string_view>

#include "base/object/Any.h"

namespace pulselane {

/// Makes a field part of its class's protocol-buffer message. A list is a repeated field and a class a nested message.
struct MessageField : Attribute {
  /// `encoding` is a type of the schema language, such as "sint32" or "bytes"; by default the field type's plain one.
  explicit MessageField(int number, std::string encoding = {}) : Number(number), Encoding(std::move(encoding)) {}

  int Number;
  std::string Encoding;
};

/// Reads and shows messages whose schema is a class, compiled or interpreted, with `MessageField`s. A class that makes
/// no valid schema is an `ArgumentError`.
namespace ProtocolBuffers {

/// A new instance with the fields that the bytes hold. Throws `FormatError` for bytes that are no such message.
Any Deserialize(const Type& type, std::string_view bytes);
/// The message as JSON.
std::string ToDiagnosticString(const Any& message);

}  // namespace ProtocolBuffers
}  // namespace pulselane
