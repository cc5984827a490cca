#include <gmock/gmock.h>

#include "base/StackTrace.h"

namespace pulselane {
namespace {

TEST(StackTrace, StartsAtItsCaller) {
  const std::string trace = StackTraceText();
  EXPECT_THAT(trace.substr(0, trace.find('\n')), testing::HasSubstr("StartsAtItsCaller"));
}

}  // namespace
}  // namespace pulselane
