/*
 * Reads the current exception, which exists only during handling, so WarnOnError calls it while
 * catching.
 */
#include "framework/execution/Guard.h"

#include "base/Error.h"
#include "framework/services/log/Log.h"

namespace pulselane {

void WarnOfCurrentError() { Log::Warning(ErrorText(std::current_exception())); }

}  // namespace pulselane
