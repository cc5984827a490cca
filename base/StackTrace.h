#pragma once

#include <string>

namespace pulselane {

/// The calling thread's stack, one frame a line, from the caller outwards. Slow the first time, as it loads symbols.
std::string StackTraceText();

}  // namespace pulselane
