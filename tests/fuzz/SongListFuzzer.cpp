// A song list as it comes from the web or the device.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/Error.h"
#include "game/data/songs/SongList.h"
#include "tests/fuzz/FuzzApplication.h"

namespace pulselane {
namespace {

void ParseTwice(std::string_view text, ListOrigin origin) {
  SongList list;
  try {
    list = SongList::Parse(text, origin);
  } catch (const Error&) {
    return;
  }
  // The text that is cached must give the same songs when the next start reads it.
  const SongList cached = SongList::Parse(list.Text, origin);
  if (cached.Songs.size() != list.Songs.size()) throw std::logic_error("The cached song list differs.");
}

}  // namespace
}  // namespace pulselane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pulselane::FuzzDataFolder();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pulselane::ParseTwice(text, pulselane::ListOrigin::Outside);
  pulselane::ParseTwice(text, pulselane::ListOrigin::Device);
  return 0;
}
