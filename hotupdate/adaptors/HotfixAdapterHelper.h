#pragma once

namespace pulselane {

class ScriptDomain;
class Type;

/// The list of adaptors that a domain is given. It starts empty: a start-up adds those that its module needs.
namespace HotfixAdapterHelper {

/// False for a type that is no `CrossBindingAdaptor`. One that is listed already is not listed again.
bool AddAdaptor(const Type& type);
void RegisterCrossBindingAdaptor(ScriptDomain& domain);

}  // namespace HotfixAdapterHelper
}  // namespace pulselane
