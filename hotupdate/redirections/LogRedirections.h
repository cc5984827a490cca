#pragma once

namespace pulselane {

class ScriptDomain;

namespace LogRedirections {

/// Gives scripts the functions of `Log`, as they are.
void RegisterPlain(ScriptDomain& domain);
/// Replaces those with ones that end each line in the interpreted call stack.
void RegisterWithCallStack(ScriptDomain& domain);

}  // namespace LogRedirections
}  // namespace pulselane
