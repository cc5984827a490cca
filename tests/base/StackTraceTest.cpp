#include <thread>

#include <gmock/gmock.h>

#include "base/StackTrace.h"

namespace pulselane {
namespace {

using testing::HasSubstr;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(StackTrace, StartsAtItsCaller) {
  const std::string trace = StackTraceText();
  EXPECT_THAT(FirstLine(trace), HasSubstr("StartsAtItsCaller"));
}

// Frames that a trace has met are not looked up again, so the threads share what one of them has resolved.
TEST(StackTrace, ReadsTheSameInEveryThreadAndEveryTime) {
  const auto trace = [] { return StackTraceText(); };
  std::string runs[2];
  for (std::string& run : runs) run = trace();
  const std::string& first = runs[0];
  std::string others[4];
  {
    std::vector<std::jthread> threads;
    for (std::string& other : others) threads.emplace_back([&] { other = trace(); });
  }
  EXPECT_EQ(runs[1], first);
  EXPECT_THAT(FirstLine(first), HasSubstr("ReadsTheSameInEveryThreadAndEveryTime"));
  for (const std::string& other : others) {
    EXPECT_EQ(FirstLine(other), FirstLine(first));
    EXPECT_TRUE(other.ends_with('\n') && !other.ends_with("\n\n"));
  }
}

}  // namespace
}  // namespace pulselane
