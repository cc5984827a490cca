/*
 * Checks the texts made from exceptions: class name with message, a fixed phrase for a thrown int,
 * nothing for null.
 */
#include <gtest/gtest.h>

#include "base/Error.h"

namespace pulselane {
namespace {

TEST(Errors, TextNamesTheClassThatWasThrown) {
  EXPECT_EQ(ErrorText(std::make_exception_ptr(FileNotFoundError("a.png"))), "FileNotFoundError: a.png");
  EXPECT_EQ(ErrorText(std::make_exception_ptr(42)), "unknown error");
  EXPECT_EQ(MessageOf(nullptr), "");
}

}  // namespace
}  // namespace pulselane
