// Feeds every file of a fuzzer's corpus, the seeds and the inputs that once broke it, to its harness.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "base/files/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pulselane {
namespace {

TEST(Corpus, EveryInputIsReadOrRefusedCleanly) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(PULSELANE_FUZZ_CORPUS)) files.push_back(entry.path());
  std::ranges::sort(files);
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const Bytes input = ReadFileBytes(file);
    EXPECT_NO_THROW(LLVMFuzzerTestOneInput(input.data(), input.size()));
  }
}

}  // namespace
}  // namespace pulselane
