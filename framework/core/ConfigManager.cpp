#include "framework/core/ConfigManager.h"

#include "engine/assets/TextAsset.h"
#include "framework/asynchronous/MulResult.h"
#include "framework/core/GameLoop.h"
#include "framework/services/assets/Res.h"
#include "framework/services/scene/GameObjectExtension.h"

namespace pulselane {
namespace {

void LoadTable(const Type& table, const std::string& text) {
  try {
    const MethodInfo* load = table.FindMethod("Load");
    // Kept on purpose: a table without its own static "Load" fails with `MissingMemberError`, which names it, rather
    // than with a null reference.
    if (!load || !load->IsStatic || load->DeclaringType != &table) {
      throw MissingMemberError(table.FullName() + " has no static method Load.");
    }
    const Any arguments[] = {text};
    load->Invoke(Any(), arguments);
  } catch (...) {
    // The line names the table's class by its full name, which tells the tables apart; every one's method is "Load".
    Log::Error("加载", table.FullName(), "出错");
    throw;
  }
}

}  // namespace

void ConfigAttribute::Describe(TypeBuilder<ConfigAttribute>& type) {
  type.Base<ManagerAttribute>().Property("Path", &ConfigAttribute::Path);
}

void ConfigManager::Start() {
  const auto allTables = std::make_shared<MulAsyncResult>();
  for (const auto& entry : ClassDataMap()) {
    const auto text = Res::Default()->LoadAssetAsync<TextAsset>(entry.first);
    text->Callbackable().OnCallback([this, path = entry.first, &table = *entry.second.Type](auto& done) {
      if (done.Exception()) std::rethrow_exception(done.Exception());
      if (!done.Result()) throw FileNotFoundError("There is no table \"" + path + "\".");
      const std::scoped_lock lock(loading_);
      LoadTable(table, done.Result()->Text());
    });
    allTables->AddAsyncResult(text);
  }
  allTables->Callbackable().OnCallback(
      [this](auto&) { GameObjectExtension::Delay(GameLoop::Ins(), [this] { FinishLoading(); }); });
}

void ConfigManager::AddLoadedCallback(std::function<void()> action) {
  if (action) loadedCallbacks_.push_back(std::move(action));
}

void ConfigManager::FinishLoading() {
  loaded_ = true;
  for (const auto& callback : std::exchange(loadedCallbacks_, {})) callback();
}

}  // namespace pulselane
