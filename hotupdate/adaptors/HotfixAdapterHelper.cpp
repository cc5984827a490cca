#include "hotupdate/adaptors/HotfixAdapterHelper.h"

#include <algorithm>

#include "base/Global.h"
#include "framework/core/ReflectionHelper.h"
#include "hotupdate/adaptors/ComponentAdapter.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/adaptors/LanguageAdapters.h"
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

void AddStandardAdaptors() {
  for (const Type* type :
       {&TypeOf<ViewAdapter>(), &TypeOf<ViewModelAdapter>(), &TypeOf<ContextAdapter>(), &TypeOf<IDomainAdapter>(),
        &TypeOf<IAsyncStateMachineAdaptor>(), &TypeOf<IEquatableInstanceAdapter>(), &TypeOf<ComponentAdapter>(),
        &TypeOf<CoroutineAdapter>(), &TypeOf<ExceptionAdapter>(), &TypeOf<IEnumerableAdapter>()}) {
    AddAdaptor(*type);
  }
}

void RegisterCrossBindingAdaptor(ScriptDomain& domain) {
  for (const Type* type : Listed()) {
    domain.RegisterCrossBindingAdaptor(
        ReflectionHelper::CreateInstance(*type).As<std::shared_ptr<CrossBindingAdaptor>>());
  }
}

}  // namespace pulselane::HotfixAdapterHelper
