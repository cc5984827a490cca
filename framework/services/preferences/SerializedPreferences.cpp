/*
 * Converts between `Any` values and the texts that a derived store keeps. Reads fetch a text with
 * `ReadText` and pass it to `ObjectOf` or `ArrayOf`; writes serialize first and then call
 * `WriteText`. The conversions take the text as an argument, so a derived store can also run them
 * on a text from another source.
 */
#include "framework/services/preferences/SerializedPreferences.h"

#include "base/Error.h"
#include "base/text/Strings.h"

namespace pulselane {

SerializedPreferences::SerializedPreferences(std::string_view name, std::shared_ptr<ISerializer> serializer,
                                             std::shared_ptr<IEncryptor> encryptor)
    : Preferences(name), serializer_(std::move(serializer)), encryptor_(std::move(encryptor)) {
  // Every conversion dereferences the serializer without a test, so a null one has to stop here.
  if (!serializer_) throw ArgumentNullError("serializer");
}

Any SerializedPreferences::GetObject(std::string_view key, const Type& type, const Any& defaultValue) const {
  return ObjectOf(ReadText(key), type, defaultValue);
}

Any SerializedPreferences::ObjectOf(const std::optional<std::string>& text, const Type& type,
                                    const Any& defaultValue) const {
  return text ? serializer_->Deserialize(*text, type) : defaultValue;
}

void SerializedPreferences::SetObject(std::string_view key, const Any& value) {
  WriteText(key, value.HasValue() ? std::optional(serializer_->Serialize(value)) : std::nullopt);
}

std::vector<Any> SerializedPreferences::GetArray(std::string_view key, const Type& elementType,
                                                 std::vector<Any> defaultValue) const {
  return ArrayOf(ReadText(key), elementType, std::move(defaultValue));
}

std::vector<Any> SerializedPreferences::ArrayOf(const std::optional<std::string>& stored, const Type& elementType,
                                                std::vector<Any> defaultValue) const {
  const std::string text = stored.value_or("");
  // An array whose only element has an empty text joins to the empty text, and so reads back as
  // the default.
  if (text.empty()) return defaultValue;

  std::vector<Any> values;
  for (const std::string& piece : Split(text, ARRAY_SEPARATOR)) {
    // With `int` elements, "1||3" gives 1, nothing and 3: an empty piece keeps its place and never
    // reaches the serializer.
    values.push_back(piece.empty() ? Any() : serializer_->Deserialize(piece, elementType));
  }
  return values;
}

void SerializedPreferences::SetArray(std::string_view key, const std::vector<Any>& values) {
  std::vector<std::string> pieces;
  pieces.reserve(values.size());
  // All pieces are made before the write, so an element that cannot be serialized throws while the
  // old entry is still in place.
  for (const Any& value : values) pieces.push_back(serializer_->Serialize(value));
  WriteText(key, pieces.empty() ? std::nullopt : std::optional(Join(pieces, {&ARRAY_SEPARATOR, 1})));
}

AbstractFactory::AbstractFactory(std::shared_ptr<ISerializer> serializer, std::shared_ptr<IEncryptor> encryptor)
    : serializer_(serializer ? std::move(serializer) : std::make_shared<DefaultSerializer>()),
      encryptor_(encryptor ? std::move(encryptor) : std::make_shared<DefaultEncryptor>()) {}

}  // namespace pulselane
