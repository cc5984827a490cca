#pragma once

#include <span>
#include <string_view>

#include "base/reflection/TypeRegistry.h"

/// Looks up loaded modules and their classes by name. A module that is not loaded has no classes.
namespace pulselane::AssemblyManager {

const Module* GetAssembly(std::string_view name);

/// The game module that the framework's settings name, kept once it has been found.
const Module* DefaultScriptAssembly();

/// Only an editor keeps modules apart; a player looks in the default one whichever is named.
const Type* GetAssemblyType(std::string_view assembly, std::string_view typeName);

/// For "Module.Class", or a class of the default module.
const Type* GetAssemblyType(std::string_view typeFullName);

const Type* GetDefaultAssemblyType(std::string_view typeName);
std::span<const Type* const> GetTypeList(std::string_view assemblyName);

}  // namespace pulselane::AssemblyManager
