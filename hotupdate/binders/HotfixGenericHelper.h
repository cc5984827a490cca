#pragma once

namespace pulselane {

class ScriptDomain;

namespace HotfixGenericHelper {
/// Lets scripts make an `AsyncResult`, an `Event` and a `ProgressResult` whose values may be anything.
void RegisterGenericFunc(ScriptDomain& domain);
}  // namespace HotfixGenericHelper

}  // namespace pulselane
