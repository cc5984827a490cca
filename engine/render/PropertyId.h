#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pulselane {

/// The name of a material property, or of an animator's state or parameter, hashed so that it compares as a number.
class PropertyId {
 public:
  constexpr PropertyId(std::string_view name) {
    for (const char letter : name) hash_ = (hash_ ^ static_cast<unsigned char>(letter)) * kPrime;
  }
  constexpr PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  bool operator==(const PropertyId&) const = default;

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3;

  std::uint64_t hash_ = 0xcbf29ce484222325;
};

}  // namespace pulselane
