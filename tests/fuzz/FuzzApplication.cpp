/*
 * Sets up an application on a HeadlessHost at the first call of FuzzDataFolder and keeps it in a
 * function static until the process ends.
 */
#include "tests/fuzz/FuzzApplication.h"

#include <memory>

#include "base/Debug.h"
#include "base/files/TemporaryFolder.h"
#include "engine/host/Application.h"
#include "engine/host/HeadlessHost.h"
#include "framework/FrameworkModule.h"

namespace pulselane {
namespace {

struct FuzzApplication {
  FuzzApplication() {
    Debug::SetOutput(nullptr);
    ApplicationSettings settings;
    settings.Modules.push_back(FrameworkModule());
    settings.DataFolder = folder / "data";
    settings.Seed = 1;
    application = std::make_unique<Application>(std::make_unique<HeadlessHost>(), std::move(settings));
  }

  // Declared before the application and so destroyed after it, since the application's data folder
  // lies inside.
  TemporaryFolder folder;
  std::unique_ptr<Application> application;
};

}  // namespace

const std::filesystem::path& FuzzDataFolder() {
  static const FuzzApplication fuzzApplication;
  return fuzzApplication.application->DataFolder();
}

}  // namespace pulselane
