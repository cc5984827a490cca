#pragma once

#include <functional>
#include <memory>

#include "base/Error.h"
#include "base/Event.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {

/// Passes progress values from any thread to a handler and then to the subscribers of `ProgressChanged`, by default on
/// the main thread. What they throw is logged. A report that nobody hears does nothing. A reporter owned by a
/// `shared_ptr` lives until its reports have been heard. Kept on purpose: any other must outlive them, and those still
/// queued when it goes are dropped, rather than reach a reporter that is gone.
template <class T>
class Progress : public std::enable_shared_from_this<Progress<T>> {
 public:
  using Handler = std::function<void(const T&)>;

  Progress() = default;
  explicit Progress(Handler handler) : handler_(std::move(handler)) {
    if (!handler_) throw ArgumentNullError("handler");
  }
  Progress(Handler handler, bool runOnMainThread) : runOnMainThread_(runOnMainThread), handler_(std::move(handler)) {}
  virtual ~Progress() = default;

  void Report(const T& value) { OnReport(value); }

  Event<Progress&, const T&> ProgressChanged;

 protected:
  virtual void OnReport(const T& value) {
    if (!handler_ && ProgressChanged.IsEmpty()) return;
    try {
      if (!runOnMainThread_) return Raise(value);
      if (auto self = this->weak_from_this().lock()) {
        Executors::RunOnMainThread([self = std::move(self), value] { self->Raise(value); });
      } else {
        Executors::RunOnMainThread([this, alive = std::weak_ptr<void>(alive_), value] {
          if (!alive.expired()) Raise(value);
        });
      }
    } catch (const std::exception& error) {
      Log::Error(error);
    }
  }

 private:
  void Raise(const T& value) {
    if (handler_) handler_(value);
    ProgressChanged.Invoke(*this, value);
  }

  bool runOnMainThread_ = true;
  Handler handler_;
  std::shared_ptr<void> alive_ = std::make_shared<bool>();  // lets a queued report know that its reporter is gone
};

}  // namespace pulselane
