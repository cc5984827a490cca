#include "base/Global.h"

#include <vector>

namespace pulselane {
namespace {

using Destroyer = void (*)();

std::vector<Destroyer>& Destroyers() {
  static std::vector<Destroyer> destroyers;
  return destroyers;
}

Destroyer TakeLatest() {
  const std::scoped_lock lock(detail::GlobalsMutex());
  if (Destroyers().empty()) return nullptr;
  const Destroyer latest = Destroyers().back();
  Destroyers().pop_back();
  return latest;
}

}  // namespace

std::recursive_mutex& detail::GlobalsMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

void detail::RegisterGlobal(Destroyer destroy) { Destroyers().push_back(destroy); }

void DestroyGlobals() {
  // The lock is not held meanwhile: a destructor may join a thread that is about to use another slot.
  while (const Destroyer destroy = TakeLatest()) destroy();
}

}  // namespace pulselane
