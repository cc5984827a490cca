#pragma once

#include "hotupdate/interpreter/ScriptDomain.h"

/// The log, as scripts reach it before and after the redirections are registered.
namespace pulselane::LogRedirections {

/// Gives scripts the functions of `Log`, as they are.
void RegisterPlain(ScriptDomain& domain);
/// Replaces those with ones that end each line in the interpreted call stack.
void RegisterWithCallStack(ScriptDomain& domain);

}  // namespace pulselane::LogRedirections
