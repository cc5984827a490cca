#pragma once

#include "base/async/Task.h"
#include "engine/scene/Component.h"

namespace pulselane {

/// The first scene's start component: it turns the classes of the game and the framework into a running system, and
/// enters the first domain.
class Launch : public Component {
 public:
  static void Describe(TypeBuilder<Launch>& type);

  /// The edition: nine-lane, or mixed. True from the moment the component is created.
  static bool IsNine();
  static void SetIsNine(bool isNine);

  /// Waits for the asset bundles, whatever becomes of them, and then runs `ParseTypes`.
  Task<> CheckDownload();

  /// Offers every attributed class to every manager, initialises the managers, runs the start methods, starts the
  /// managers and navigates. The first failure ends it.
  void ParseTypes() const;

  /// Stops after the class scan, on the splash.
  bool DebugScan = false;

 private:
  void OnCreate() override;
};

}  // namespace pulselane
