#include "base/async/Routine.h"

#include "base/Error.h"

namespace pulselane {

void IEnumerator::Reset() { throw NotSupportedError("A routine cannot start over."); }

/// Owns a coroutine's frame, and frees it as soon as it has run out.
class Routine::promise_type::Steps final : public IEnumerator, public std::enable_shared_from_this<Steps> {
 public:
  explicit Steps(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
  ~Steps() override {
    if (frame_) frame_.destroy();
  }

  bool MoveNext() override {
    if (!frame_) return false;
    if (stepping_) throw InvalidOperationError("A routine cannot step itself.");
    const auto self = shared_from_this();  // the step may drop the last reference to its own routine
    stepping_ = true;
    frame_.resume();
    stepping_ = false;
    if (!frame_.done()) return true;

    const std::exception_ptr error = frame_.promise().error_;
    std::exchange(frame_, nullptr).destroy();
    if (error) std::rethrow_exception(error);
    return false;
  }

  const Yielded& Current() const override {
    static const Yielded nothing;
    return frame_ ? frame_.promise().current_ : nothing;
  }

 private:
  std::coroutine_handle<promise_type> frame_;
  bool stepping_ = false;
};

Routine Routine::promise_type::get_return_object() {
  return std::make_shared<Steps>(std::coroutine_handle<promise_type>::from_promise(*this));
}

}  // namespace pulselane
