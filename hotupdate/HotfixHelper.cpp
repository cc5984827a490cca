#include "hotupdate/HotfixHelper.h"

#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "engine/net/WebRequest.h"
#include "framework/asynchronous/Await.h"
#include "framework/core/FApplication.h"
#include "framework/core/FrameworkRuntimeConfig.h"
#include "framework/core/GameLoop.h"
#include "framework/core/IHotfixHost.h"
#include "framework/services/log/Log.h"
#include "hotupdate/adaptors/HotfixAdapterHelper.h"
#include "hotupdate/binders/HotfixDelegateHelper.h"
#include "hotupdate/binders/HotfixGenericHelper.h"
#include "hotupdate/binders/VectorBinders.h"
#include "hotupdate/redirections/HotfixRedirectHelper.h"
#include "hotupdate/redirections/ScriptLibrary.h"

namespace pulselane::HotfixHelper {
namespace {

struct HostState {
  std::vector<std::shared_ptr<ScriptDomain>> Domains;  // earlier ones stay, as their objects may be in use
  std::optional<std::string> ModuleFile;
  std::optional<std::string> SymbolFile;
  std::optional<Module> Types;  // filled once, from the first domain that a look-up finds
  std::vector<Subscription> Quitting;
};

HostState& State() { return Global<HostState>::Get(); }

const HotfixConfig& HotfixSettings() { return ConfigBase::Require<FrameworkRuntimeConfig>().HotfixConfig; }

class TypeLookup final : public IHotfixHost {
 public:
  const Type* GetType(std::string_view name) override { return HotfixHelper::GetType(name); }
};

/// Nothing, after logging why, when the file cannot be had.
Task<std::optional<std::string>> Fetch(std::string fileName) {
  const auto request = WebRequest::Get(FApplication::streamingAssetsPath() + "/" + fileName);
  co_await request;
  if (!request->Failed()) co_return request->Text();
  Log::Error(request->ErrorMessage());
  co_return std::nullopt;
}

void LoadInto(ScriptDomain& domain, const std::string& name) {
  try {
    if (!State().ModuleFile) throw FileNotFoundError("There is no module to load.");
    domain.LoadModule(name, *State().ModuleFile, State().SymbolFile);
  } catch (const std::exception& failure) {
    Log::Error("加载热更DLL错误：\n", failure.what());
  }
}

}  // namespace

std::shared_ptr<ScriptDomain> Appdomain() { return State().Domains.empty() ? nullptr : State().Domains.back(); }

Task<> LoadHotfix() {
  const auto domain = State().Domains.emplace_back(ScriptLibrary::NewDomain());
  State().SymbolFile.reset();
  IHotfixHost::Installed() = std::make_shared<TypeLookup>();

  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): it has to outlast the waits below
  const HotfixConfig settings = HotfixSettings();
  if (settings.UseHotFix) {
    const auto fetchModule = Fetch(settings.DllName + ".dll");
    auto module = co_await fetchModule;
    if (module) State().ModuleFile = std::move(module);

    const std::string symbolName = settings.DllName + ".pdb";
    // Kept on purpose: the file is looked for under the folder itself, without the address prefix that the Windows and
    // Mac editors put before it, which no file test understands; so the editor loads symbols too.
    if (settings.UsePbd && FileExists(Application::Get().StreamingFolder() / symbolName)) {
      const auto fetchSymbols = Fetch(symbolName);
      auto symbols = co_await fetchSymbols;
      State().SymbolFile = std::move(symbols);
    }
  }
  LoadInto(*domain, settings.DllName);
  // Each load subscribes once more; closing what is closed already does no harm.
  State().Quitting.push_back(GameLoop::Ins()->OnApplicationQuitEvent.Add(Dispose));
}

void InitializeHotfix(ScriptDomain& domain) {
  HotfixDelegateHelper::RegisterDelegate(domain);
  HotfixAdapterHelper::RegisterCrossBindingAdaptor(domain);
  HotfixRedirectHelper::RegisterMethodRedirection(domain);
  HotfixValueTypeBinderHelper::Register(domain);
  HotfixGenericHelper::RegisterGenericFunc(domain);
  HotfixRedirectHelper::RegisterJsonRedirection(domain);
  if (HotfixSettings().ReleaseBuild) domain.InitializeBindings();
}

// Before the first load there is no domain: a look-up then gives nothing and keeps no table, so that a name asked for
// that early is still found among the compiled types, and the table is filled by the first look-up after a load.
std::span<const Type* const> GetHotfixTypes() {
  auto& types = State().Types;
  if (!types) {
    const auto domain = Appdomain();
    if (!domain) return {};  // nothing loaded yet: the table waits for a domain
    types.emplace().Types.assign(domain->LoadedTypes().begin(), domain->LoadedTypes().end());
  }
  return types->Types;
}

const Type* GetType(std::string_view name) { return GetHotfixTypes().empty() ? nullptr : State().Types->Find(name); }

void Dispose() {
  State().ModuleFile.reset();
  State().SymbolFile.reset();
}

}  // namespace pulselane::HotfixHelper
