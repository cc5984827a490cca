#pragma once

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"

namespace pulselane {

/// The social platform. The local one has no accounts and contacts nobody.
class SocialPlatform {
 public:
  static SocialPlatform& Get();

  void Initialize() { initialized_ = true; }
  bool IsInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

/// Finds out which campaign an installation came from. The local one contacts nobody, so all of them are organic.
class AttributionTracker : public Component {
 public:
  static void Describe(TypeBuilder<AttributionTracker>& type);

  /// Either debug switch has the start logged. Throws ArgumentError for an empty developer key.
  void Initialize(std::string_view developerKey, std::string_view appId, bool debug, bool debugConversions);
  bool IsInitialized() const { return initialized_; }

 private:
  bool initialized_ = false;
};

/// The outcome of the app platform's check.
enum class DependencyStatus { Available, DataFolderUnavailable };

/// The app platform. All that the local one depends on is a data folder that can be written.
namespace AppPlatform {

/// Creates the data folder if it is missing, and reports on the main thread in a later frame.
void CheckAndFixDependencies(std::function<void(DependencyStatus)> report);

}  // namespace AppPlatform
}  // namespace pulselane
