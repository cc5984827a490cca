#pragma once

#include <string>
#include <string_view>

/// The platform, and the two data folders in the form that web requests expect there.
namespace pulselane::FApplication {

inline constexpr std::string_view PathPrefix = "file:///";

/// The folder name of a `Platform` code; empty for one that has none.
std::string GetPlatformPath(int platform);

bool IsMobile();
bool IsEditor();

/// With `PathPrefix` in the Windows and Mac editors.
std::string streamingAssetsPath();

/// With `PathPrefix` on phones too.
std::string persistentDataPath();

}  // namespace pulselane::FApplication
