#include "hotupdate/binders/HotfixGenericHelper.h"

#include "base/Event.h"
#include "framework/asynchronous/ProgressResult.h"
#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane {

void HotfixGenericHelper::RegisterGenericFunc(ScriptDomain& domain) {
  domain.Expose(TypeOf<IAsyncResult<Any>>());
  domain.Expose(TypeOf<Event<Any>>());
  domain.Expose(TypeOf<ProgressResult<Any, Any>>());
}

}  // namespace pulselane
