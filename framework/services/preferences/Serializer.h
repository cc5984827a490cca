#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/preferences/TypeEncoders.h"

namespace pulselane {

/// Turns the values of a preference store into text and back.
class ISerializer {
 public:
  virtual ~ISerializer() = default;

  virtual void AddTypeEncoder(std::shared_ptr<ITypeEncoder> encoder) = 0;
  virtual void RemoveTypeEncoder(const std::shared_ptr<ITypeEncoder>& encoder) = 0;
  virtual Any Deserialize(std::string_view input, const Type& type) = 0;
  virtual std::string Serialize(const Any& value) = 0;
};

/// Asks its encoders in turn until one succeeds, and throws `NotSupportedError` when none does. It starts with the
/// primitive, version and JSON encoders, and may be shared between threads.
class DefaultSerializer final : public ISerializer {
 public:
  DefaultSerializer();

  void AddTypeEncoder(std::shared_ptr<ITypeEncoder> encoder) override;
  void RemoveTypeEncoder(const std::shared_ptr<ITypeEncoder>& encoder) override;
  Any Deserialize(std::string_view input, const Type& type) override;
  std::string Serialize(const Any& value) override;

 private:
  std::recursive_mutex mutex_;  // An encoder may call back for the parts of its value.
  std::vector<std::shared_ptr<ITypeEncoder>> encoders_;
};

}  // namespace pulselane
