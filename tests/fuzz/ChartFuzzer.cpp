// A chart as the run reads it from the song's folder.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Error.h"
#include "game/play/chart/Chart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    // Nine lanes, as the widest layout has.
    pulselane::ParseChart(text, [](int lane) { return lane >= 0 && lane < 9; });
  } catch (const pulselane::FormatError&) {
  }
  return 0;
}
