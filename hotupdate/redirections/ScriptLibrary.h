#pragma once

#include <memory>

namespace pulselane {

class ScriptDomain;

/// What every script may use of the engine and the framework beyond their own descriptions: names for types that are in
/// no module, and members that are templates, free functions or events.
namespace ScriptLibrary {

/// A new domain with the library, and as yet nothing else.
std::shared_ptr<ScriptDomain> NewDomain();

}  // namespace ScriptLibrary
}  // namespace pulselane
