/*
 * Asks the host for its platform on each call, and builds folder addresses with or without
 * `PathPrefix`.
 */
#include "framework/core/FApplication.h"

#include "engine/host/Application.h"

namespace pulselane::FApplication {
namespace {

bool RunsOn(Platform platform) { return Application::Get().GetPlatform() == platform; }

bool IsWindowsOrMacEditor() { return RunsOn(Platform::WindowsEditor) || RunsOn(Platform::MacEditor); }

std::string Address(const std::filesystem::path& folder, bool prefixed) {
  return std::string(prefixed ? PathPrefix : "") + folder.string();
}

}  // namespace

std::string GetPlatformPath(int platform) {
  switch (static_cast<Platform>(platform)) {
    case Platform::MacEditor:
    case Platform::Mac: return "OSX";
    case Platform::Windows:
    case Platform::WindowsEditor: return "Windows";
    case Platform::Ios: return "iOS";
    case Platform::Android: return "Android";
    // Also reached by `LinuxEditor`, which has no folder name.
    default: return "";
  }
}

bool IsMobile() { return RunsOn(Platform::Android) || RunsOn(Platform::Ios); }

// The Linux editor counts as an editor here but gets no prefix in the paths below.
bool IsEditor() { return IsWindowsOrMacEditor() || RunsOn(Platform::LinuxEditor); }

std::string streamingAssetsPath() { return Address(Application::Get().StreamingFolder(), IsWindowsOrMacEditor()); }

std::string persistentDataPath() {
  return Address(Application::Get().DataFolder(), IsMobile() || IsWindowsOrMacEditor());
}

}  // namespace pulselane::FApplication
