#pragma once

namespace pulselane {

class ScriptDomain;

namespace HotfixDelegateHelper {
/// Tells the domain which delegates a script's function may become.
void RegisterDelegate(ScriptDomain& domain);
}  // namespace HotfixDelegateHelper

}  // namespace pulselane
