/*
 * Turns values into text and back by walking a list of encoders and returning the first success.
 * `AddTypeEncoder` keeps the list sorted, so both directions ask in the same order. One mutex
 * guards the list in all of these calls.
 */
#include "framework/services/preferences/Serializer.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "framework/services/log/Log.h"

namespace pulselane {

DefaultSerializer::DefaultSerializer() {
  AddTypeEncoder(std::make_shared<PrimitiveTypeEncoder>());
  AddTypeEncoder(std::make_shared<VersionTypeEncoder>());
  AddTypeEncoder(std::make_shared<JsonTypeEncoder>());
}

void DefaultSerializer::AddTypeEncoder(std::shared_ptr<ITypeEncoder> encoder) {
  // Kept on purpose: a null encoder is refused before it is added, where it would break every later call.
  if (!encoder) throw ArgumentNullError("encoder");
  const std::scoped_lock lock(mutex_);
  // Compares pointers, so two instances of one class both stay. A repeated add returns before the
  // sort.
  if (std::ranges::find(encoders_, encoder) != encoders_.end()) return;
  encoders_.push_back(std::move(encoder));
  // Highest first: the built-in order is 1000, 999, -1000, and an encoder of priority 0 lands just
  // before JSON. Equal priorities keep their order of adding.
  std::ranges::stable_sort(encoders_, std::greater(), &ITypeEncoder::Priority);
}

void DefaultSerializer::RemoveTypeEncoder(const std::shared_ptr<ITypeEncoder>& encoder) {
  const std::scoped_lock lock(mutex_);
  std::erase(encoders_, encoder);
}

Any DefaultSerializer::Deserialize(std::string_view input, const Type& type) {
  const std::scoped_lock lock(mutex_);
  for (const auto& encoder : encoders_) {
    try {
      if (encoder->IsSupport(type)) return encoder->Decode(type, input);
    } catch (const std::exception&) {
      // The text may be in the form of a later encoder.
    }
  }
  throw NotSupportedError(fmt::format("This value \"{}\" cannot be converted to the type \"{}\"", input, type.Name()));
}

std::string DefaultSerializer::Serialize(const Any& value) {
  const std::scoped_lock lock(mutex_);
  for (const auto& encoder : encoders_) {
    try {
      // A value that holds nothing has no type to ask about, so it falls through to the throw
      // below.
      if (value.HasValue() && encoder->IsSupport(value.GetType())) return encoder->Encode(value);
    } catch (const std::exception& error) {
      // The error thrown at the end carries no cause, so it is logged here.
      Log::Error(error);
    }
  }
  throw NotSupportedError(fmt::format("Unsupported type, this value \"{}\" cannot be serialized", value.ToString()));
}

}  // namespace pulselane
