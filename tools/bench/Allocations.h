#pragma once

#include <cstdint>

namespace pulselane::Allocations {

/// How often the calling thread has used `new` so far.
std::int64_t Count();

}  // namespace pulselane::Allocations
