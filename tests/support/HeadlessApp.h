#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string_view>

#include "base/files/TemporaryFolder.h"
#include "engine/host/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/LogCapture.h"

namespace glm {

template <length_t N>
std::ostream& operator<<(std::ostream& out, const vec<N, float>& vector) {
  for (length_t axis = 0; axis < N; ++axis) out << (axis ? ", " : "(") << vector[axis];
  return out << ")";
}

}  // namespace glm

namespace pulselane {

/// A fresh application on the headless host, with the framework, a fixed seed and, unless the settings name one, an
/// empty data folder.
class HeadlessApp {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit HeadlessApp(ApplicationSettings settings = {});

  Application* operator->() const { return application_.get(); }
  HeadlessHost& Host() const { return *host_; }

  void Step(int frames = 1, double frameSeconds = kFrame);
  void StepSeconds(double seconds);

  /// Steps until the condition holds; false when it still does not after `timeout` seconds on both the stepped and the
  /// real clock. While background work is under way, frames are no shorter in real time than they claim to be.
  [[nodiscard]] bool StepUntil(const std::function<bool()>& condition, double timeout = 20);

  /// Ends the application in order, as the destructor would.
  void End() { application_.reset(); }

  /// Puts a file into a resource folder that is searched before the real ones.
  void WriteResource(std::string_view fileName, std::string_view content) const;

  /// A new scene object with a `T` on it.
  template <class T, class... Args>
  Handle<T> Add(Args&&... args) {
    return SceneObject::Create(TypeOf<T>().Name())->template AddComponent<T>(std::forward<Args>(args)...);
  }

  /// A copy of the template with this key, which must exist.
  Handle<SceneObject> Instantiate(const std::string& key, const Handle<Transform>& parent = {}) const;
  /// The same, giving the first `T` in the copy.
  template <class T>
  Handle<T> Instantiate(const std::string& key, const Handle<Transform>& parent = {}) const {
    return Instantiate(key, parent)->template GetComponentInChildren<T>(true);
  }

  LogCapture Log;

 private:
  TemporaryFolder folder_;
  HeadlessHost* host_;
  std::unique_ptr<Application> application_;
};

}  // namespace pulselane
