#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"

namespace pulselane {

/// Marks a data table. The class describes a static method "Load", which is handed the text asset at `path`.
class ConfigAttribute : public ManagerAttribute {
 public:
  static void Describe(TypeBuilder<ConfigAttribute>& type);

  explicit ConfigAttribute(std::string path) : ManagerAttribute(0), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  std::string IndexName() const override { return "Path"; }

 private:
  std::string path_;
};

/// The registry of the data tables. It loads them all at start-up; one that fails is logged and holds up no other.
class ConfigManager : public ManagerBase<ConfigManager, ConfigAttribute, std::string> {
 public:
  void Start() override;

  /// Turns true two frames after the last table was done; never, when there are no tables.
  bool Loaded() const { return loaded_; }
  /// Runs `action` when `Loaded` turns true, so not at all if it already has.
  void AddLoadedCallback(std::function<void()> action);

 private:
  void FinishLoading();

  bool loaded_ = false;
  std::vector<std::function<void()>> loadedCallbacks_;
  // Tables may fill shared state in their `Load`, so no two run at once, whichever thread their text arrives on.
  std::mutex loading_;
};

}  // namespace pulselane
