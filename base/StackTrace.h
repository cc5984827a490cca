#pragma once

#include <string>

namespace pulselane {

/// The calling thread's stack, one frame a line, from the caller outwards. Each frame is slow the first time that a
/// trace meets it, as it is looked up in the debug information; a trace of frames met before costs microseconds.
std::string StackTraceText();

}  // namespace pulselane
