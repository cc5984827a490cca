#include "hotupdate/adaptors/HotfixAdapterHelper.h"

#include <algorithm>

#include "base/Global.h"
#include "framework/core/ReflectionHelper.h"
#include "hotupdate/interpreter/CrossBindingAdaptor.h"
#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane::HotfixAdapterHelper {
namespace {

std::vector<const Type*>& Listed() { return Global<std::vector<const Type*>, CrossBindingAdaptor>::Get(); }

}  // namespace

bool AddAdaptor(const Type& type) {
  if (!type.Base() || !type.Base()->IsAssignableTo(TypeOf<CrossBindingAdaptor>())) return false;
  if (std::ranges::find(Listed(), &type) == Listed().end()) Listed().push_back(&type);
  return true;
}

void RegisterCrossBindingAdaptor(ScriptDomain& domain) {
  for (const Type* type : Listed()) {
    domain.RegisterCrossBindingAdaptor(
        ReflectionHelper::CreateInstance(*type).As<std::shared_ptr<CrossBindingAdaptor>>());
  }
}

}  // namespace pulselane::HotfixAdapterHelper
