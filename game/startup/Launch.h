#pragma once

#include <vector>

#include "base/async/Task.h"
#include "engine/scene/Component.h"

namespace pulselane {

class IManager;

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

  /// The lists of one class scan, each in the order of the classes: the game's, then the framework's. Kept on purpose:
  /// public, with the scan below, so that a test can check what the game's own modules yield.
  struct ClassLists {
    /// The managers that start-up drives, in the order in which it initialises and starts them.
    std::vector<IManager*> Managers;
    /// The classes whose start method runs.
    std::vector<const Type*> StartClasses;
    /// Every other class with an attribute of its own, offered to every manager.
    std::vector<const Type*> AttributedClasses;
  };

  /// The scan with which `ParseTypes` begins.
  static ClassLists ScanClasses();

  /// Stops after the class scan, on the splash.
  bool debug = false;

 private:
  void OnCreate() override;
};

}  // namespace pulselane
