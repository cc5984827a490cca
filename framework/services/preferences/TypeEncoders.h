#pragma once

#include <string>
#include <string_view>

#include "base/object/Any.h"

namespace pulselane {

/// Turns values of some types into text and back. A serializer asks its encoders from the highest priority down.
class ITypeEncoder {
 public:
  explicit ITypeEncoder(int priority) : priority_(priority) {}
  virtual ~ITypeEncoder() = default;

  /// A serializer puts its encoders in order whenever one is added.
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  virtual bool IsSupport(const Type& type) const = 0;
  virtual std::string Encode(const Any& value) const = 0;
  virtual Any Decode(const Type& type, std::string_view text) const = 0;

 private:
  int priority_;
};

/// Numbers, booleans, characters, dates and strings, as their ordinary text in the invariant form. Kept on purpose:
/// there is no decimal type to support, and numbers read the same in every locale.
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
