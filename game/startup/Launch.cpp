/*
 * Brings the program up by reflection, in one pass that begins when the component is created. The
 * edition is set first, then the bundles are awaited, and only then are the classes sorted into
 * managers, start classes and the rest. The three lists are worked through in a fixed order that
 * ends in the first navigation. Nothing here catches an exception, so a step that throws keeps the
 * later ones from running.
 */
#include "game/startup/Launch.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/BundleManager.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/AssemblyManager.h"
#include "framework/core/DomainManager.h"
#include "framework/core/StartAttributes.h"
#include "game/startup/DomainEnum.h"

namespace pulselane {
namespace {

bool& NineLaneEdition() { return Global<bool, Launch>::Get(); }

/// The game's classes and then the framework's, each once.
std::vector<const Type*> AllClasses() {
  std::vector<const Type*> classes;
  for (const std::string_view module : {"GamePlay", "Framework"}) {
    for (const Type* type : AssemblyManager::GetTypeList(module)) {
      // A type that both modules list keeps its first place, so no manager is initialised or
      // started twice.
      if (std::ranges::find(classes, type) == classes.end()) classes.push_back(type);
    }
  }
  return classes;
}

// Looks at the direct base alone: with A deriving from `ManagerBase<A>` and B from A, only A
// counts.
bool IsManager(const Type& type) {
  return type.Base() && type.Base()->GenericDefinition() == &TypeOf<Open<ManagerBase>>();
}

// Dereferences the base unchecked, so call it only for a type that has passed `IsManager`.
IManager* ManagerOf(const Type& type) { return &type.Base()->FindField("Ins")->Get(Any()).Ref<IManager>(); }

const MethodInfo& StartMethodOf(const Type& startClass) {
  for (const MethodInfo* method : startClass.Methods()) {
    if (method->IsStatic && method->Attributes.Find<GameStartAttribute>()) return *method;
  }
  Log::Error(startClass.FullName(), "中找不到标记了GameStartAttribute的无参静态方法");
  throw MissingMemberError(startClass.FullName() + " has no start method.");
}

}  // namespace

void Launch::Describe(TypeBuilder<Launch>& type) { type.Base<Component>().Field("debug", &Launch::debug); }

Launch::ClassLists Launch::ScanClasses() {
  ClassLists lists;
  for (const Type* type : AllClasses()) {
    // Tested first, so a manager that also carries attributes is neither started as a start class
    // nor offered to the managers.
    if (IsManager(*type)) {
      lists.Managers.push_back(ManagerOf(*type));
    } else if (type->Attributes().Find<GameStartAttribute>()) {
      lists.StartClasses.push_back(type);
    } else if (!type->Attributes().empty()) {
      lists.AttributedClasses.push_back(type);
    }
  }
  return lists;
}

bool Launch::IsNine() { return NineLaneEdition(); }

void Launch::SetIsNine(bool isNine) { NineLaneEdition() = isNine; }

void Launch::OnCreate() {
  SetIsNine(true);
  CheckDownload();
}

Task<> Launch::CheckDownload() {
  BundleManager& bundles = BundleManager::Get();
  bundles.SetLogging(false);
  // Drops the folders and the last extension: "ui/Main.prefab" gives "Main".
  bundles.SetLoadPathFunction([](const std::string& path) { return std::filesystem::path(path).stem().string(); });
  const auto initialised = bundles.Initialize();
  co_await initialised;
  ParseTypes();
}

void Launch::ParseTypes() const {
  const ClassLists scan = ScanClasses();
  if (debug) return;

  // All offers end before the first `Init`, so each manager initialises knowing its full set of
  // classes.
  for (const Type* type : scan.AttributedClasses) {
    for (IManager* manager : scan.Managers) manager->CheckType(*type);
  }
  for (IManager* manager : scan.Managers) manager->Init();
  for (const Type* type : scan.StartClasses) StartMethodOf(*type).Invoke(Any());
  for (IManager* manager : scan.Managers) manager->Start();
  DomainManager::Ins().BeginNavTo(DomainEnum::CheckRes);
}

}  // namespace pulselane
