/*
 * Finds modules and their types by name, giving null or an empty list when nothing matches. The
 * default module is named by the runtime config and kept in a global once found.
 */
#include "framework/core/AssemblyManager.h"

#include "base/Global.h"
#include "framework/core/FApplication.h"
#include "framework/core/FrameworkRuntimeConfig.h"

namespace pulselane::AssemblyManager {
namespace {

/// The default module, once it has been found.
struct DefaultModule {
  const Module* Found = nullptr;
};

const Type* FindIn(const Module* module, std::string_view typeName) {
  return module ? module->Find(typeName) : nullptr;
}

}  // namespace

const Module* GetAssembly(std::string_view name) { return TypeRegistry::Get().FindModule(name); }

const Module* DefaultScriptAssembly() {
  // A reference, so the assignment below fills the cache; a null left there is looked up again on
  // the next call.
  const Module*& found = Global<DefaultModule>::Get().Found;
  if (found) return found;
  const auto settings = ConfigBase::Load<FrameworkRuntimeConfig>();
  return found = settings ? GetAssembly(settings->GameDllName) : nullptr;
}

const Type* GetAssemblyType(std::string_view assembly, std::string_view typeName) {
  // Outside the editor `assembly` is ignored.
  return FindIn(FApplication::IsEditor() ? GetAssembly(assembly) : DefaultScriptAssembly(), typeName);
}

const Type* GetAssemblyType(std::string_view typeFullName) {
  // `A.B.C` is split into module `A.B` and type `C`; a name with no dot, or only a leading one,
  // goes whole to the default module.
  const auto dot = typeFullName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return GetDefaultAssemblyType(typeFullName);
  return GetAssemblyType(typeFullName.substr(0, dot), typeFullName.substr(dot + 1));
}

const Type* GetDefaultAssemblyType(std::string_view typeName) { return FindIn(DefaultScriptAssembly(), typeName); }

std::span<const Type* const> GetTypeList(std::string_view assemblyName) {
  const Module* module = GetAssembly(assemblyName);
  return module ? module->Types : std::span<const Type* const>();
}

}  // namespace pulselane::AssemblyManager
