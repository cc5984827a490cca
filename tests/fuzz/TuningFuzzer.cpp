// The tuning text that the tuning host serves.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/services/ConfigCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Nothing in it is an error: a damaged text only leaves values absent.
  pulselane::ConfigCtrl::ParseTuning(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
