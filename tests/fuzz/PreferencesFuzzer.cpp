// A store's prefs.dat as it is found in the data folder, both in the clear and encrypted.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/Error.h"
#include "base/collections/OrderedMap.h"
#include "base/files/Files.h"
#include "framework/services/preferences/BinaryFilePreferences.h"
#include "tests/fuzz/FuzzApplication.h"

namespace pulselane {
namespace {

/// Reads values as the player's stored progress does, each by the type of its property.
void ReadProgress(const Preferences& store) {
  const std::pair<std::string_view, const Type&> properties[] = {{"MusicCurrency", TypeOf<int>()},
                                                                 {"Shake", TypeOf<bool>()},
                                                                 {"PlayerMoveSensitivity", TypeOf<float>()},
                                                                 {"ScoreDic", TypeOf<OrderedMap<int, int>>()},
                                                                 {"CollectSongIds", TypeOf<std::vector<int>>()}};
  for (const auto& [key, type] : properties) {
    try {
      store.GetObject(key, type);
    } catch (const Error&) {
      // The store keeps what it cannot decode, and the property starts from its default.
    }
  }
}

std::optional<Bytes> Stored(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) return std::nullopt;
  return ReadFileBytes(file);
}

void LoadAndStore(std::string_view name, ByteSpan content, const std::shared_ptr<IEncryptor>& encryptor) {
  const std::filesystem::path folder = FuzzDataFolder() / name;
  std::filesystem::remove_all(folder);
  ReplaceFile(folder / "prefs.dat", content);
  const auto serializer = std::make_shared<DefaultSerializer>();

  // Whatever was read is stored again, and a second round must neither lose nor change anything.
  BinaryFilePreferences loaded(name, serializer, encryptor);
  ReadProgress(loaded);
  loaded.Save();
  const std::optional<Bytes> first = Stored(folder / "prefs.dat");
  BinaryFilePreferences(name, serializer, encryptor).Save();
  if (Stored(folder / "prefs.dat") != first) throw std::logic_error("A stored file reads back differently.");
}

}  // namespace
}  // namespace pulselane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pulselane;
  static const auto encryptor =
      std::make_shared<DefaultEncryptor>(ToBytes("fuzzing-key-0123"), ToBytes("fuzzing-iv-45678"));
  const ByteSpan content(data, size);
  LoadAndStore("plain", content, nullptr);
  LoadAndStore("sealed", content, encryptor);
  return 0;
}
