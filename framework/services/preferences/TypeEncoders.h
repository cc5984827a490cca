#pragma once

#include <string>
#include <string_view>

#include "base/object/Any.h"

namespace pulselane {

/// Turns values of some types into text and back. A serializer asks its encoders from the highest priority down.
class ITypeEncoder {
 public:
  explicit ITypeEncoder(int priority) : Priority(priority) {}
  virtual ~ITypeEncoder() = default;

  /// A serializer puts its encoders in order whenever one is added.
  int Priority;

  virtual bool IsSupport(const Type& type) const = 0;
  virtual std::string Encode(const Any& value) const = 0;
  virtual Any Decode(const Type& type, std::string_view text) const = 0;
};

/// Numbers, booleans, characters, dates and strings, as their ordinary text.
class PrimitiveTypeEncoder final : public ITypeEncoder {
 public:
  PrimitiveTypeEncoder() : ITypeEncoder(1000) {}

  bool IsSupport(const Type& type) const override;
  std::string Encode(const Any& value) const override;
  Any Decode(const Type& type, std::string_view text) const override;
};

/// A `Version`, as its dotted text.
class VersionTypeEncoder final : public ITypeEncoder {
 public:
  VersionTypeEncoder() : ITypeEncoder(999) {}

  bool IsSupport(const Type& type) const override;
  std::string Encode(const Any& value) const override;
  Any Decode(const Type& type, std::string_view text) const override;
};

/// Anything, as JSON. A failure is a `NotSupportedError` with its cause nested inside.
class JsonTypeEncoder final : public ITypeEncoder {
 public:
  JsonTypeEncoder() : ITypeEncoder(-1000) {}

  bool IsSupport(const Type&) const override { return true; }
  std::string Encode(const Any& value) const override;
  Any Decode(const Type& type, std::string_view text) const override;
};

}  // namespace pulselane
