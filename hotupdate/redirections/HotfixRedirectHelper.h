#pragma once

namespace pulselane {

class ScriptDomain;

/// Takes over the compiled calls whose ordinary path cannot serve scripts: generic ones, and those that should carry
/// the interpreted call stack.
namespace HotfixRedirectHelper {

void RegisterMethodRedirection(ScriptDomain& domain);
/// Lets scripts map JSON to and from their own classes. Kept on purpose: it is here, not with the JSON mapper, as the
/// framework knows nothing of the interpreter; the host calls it after the binders.
void RegisterJsonRedirection(ScriptDomain& domain);

}  // namespace HotfixRedirectHelper
}  // namespace pulselane
