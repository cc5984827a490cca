#include "engine/device/PlatformServices.h"

#include <filesystem>

#include <fmt/format.h>
#include <unistd.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "engine/host/Application.h"

namespace pulselane {

SocialPlatform& SocialPlatform::Get() { return Global<SocialPlatform>::Get(); }

void AttributionTracker::Describe(TypeBuilder<AttributionTracker>& type) { type.Base<Component>(); }

void AttributionTracker::Initialize(std::string_view developerKey, std::string_view appId, bool debug,
                                    bool debugConversions) {
  if (developerKey.empty()) throw ArgumentError("Attribution needs a developer key.");
  initialized_ = true;
  if (debug || debugConversions) Debug::Log(fmt::format("Attribution: the installation of \"{}\" is organic.", appId));
}

void AppPlatform::CheckAndFixDependencies(std::function<void(DependencyStatus)> report) {
  Application::Get().Post([report = std::move(report)] {
    const std::filesystem::path& folder = Application::Get().DataFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool writable = !error && access(folder.c_str(), W_OK) == 0;
    report(writable ? DependencyStatus::Available : DependencyStatus::DataFolderUnavailable);
  });
}

}  // namespace pulselane
