#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>

#include "base/Error.h"
#include "base/object/Any.h"

namespace pulselane {

/// A sequence that is walked step by step, whatever is behind it. A range-based `for` walks what is left of it.
/// Kept on purpose: this and `RangeEnumerator` stand for the enumerators that the adapters wrap, which the language
/// does not have.
template <class T = Any>
class Enumerator {
 public:
  virtual ~Enumerator() = default;

  /// Steps to the next element; false at the end.
  virtual bool MoveNext() = 0;
  /// Goes back to before the first element.
  virtual void Reset() = 0;
  /// The element of the last successful step.
  const T& Current() const { return current_; }

  /// The iterator of a range-based `for`.
  struct Iterator {
    const T& operator*() const { return Source->Current(); }
    void operator++() { Valid = Source->MoveNext(); }
    bool operator==(std::default_sentinel_t) const { return !Valid; }

    Enumerator* Source;
    bool Valid;
  };

  Enumerator& GetEnumerator() { return *this; }
  Iterator begin() { return {this, MoveNext()}; }
  std::default_sentinel_t end() const { return {}; }

 protected:
  bool Yield(T element) {
    current_ = std::move(element);
    return true;
  }

 private:
  T current_{};
};

/// Walks a collection of its own.
template <std::ranges::forward_range Range>
class RangeEnumerator final : public Enumerator<std::ranges::range_value_t<Range>> {
 public:
  explicit RangeEnumerator(Range range) : range_(std::move(range)) {}
  RangeEnumerator(const RangeEnumerator&) = delete;
  RangeEnumerator& operator=(const RangeEnumerator&) = delete;

  bool MoveNext() override {
    if (next_ == range_.end()) return false;
    const bool yielded = this->Yield(*next_);
    ++next_;
    return yielded;
  }
  void Reset() override { next_ = range_.begin(); }

 private:
  Range range_;
  std::ranges::iterator_t<Range> next_ = range_.begin();
};

template <std::ranges::forward_range Range>
std::shared_ptr<Enumerator<std::ranges::range_value_t<Range>>> Enumerate(Range range) {
  return std::make_shared<RangeEnumerator<Range>>(std::move(range));
}

/// An enumerator that draws on another. Each inner element passes through a step, which may drop it.
template <class Input, class Output>
class EnumeratorAdapter : public Enumerator<Output> {
 public:
  EnumeratorAdapter(const EnumeratorAdapter&) = delete;
  EnumeratorAdapter& operator=(const EnumeratorAdapter&) = delete;

  ~EnumeratorAdapter() override {
    try {
      Dispose(false);
    } catch (const std::exception&) {
      // An inner enumerator that cannot be reset is released as it stands.
    }
  }

  bool MoveNext() override {
    while (Inner().MoveNext()) {
      if (std::optional<Output> element = step_(Inner().Current())) return this->Yield(std::move(*element));
    }
    return false;
  }

  void Reset() override { Inner().Reset(); }

  /// Resets the inner enumerator and lets go of it. Later calls do nothing.
  void Dispose() { Dispose(true); }

 protected:
  /// The release behind `Dispose` (`disposing` true) and the destructor (false). The first call resets the inner
  /// enumerator and lets go of it and of the step; later ones do nothing. A derived adapter that holds more releases
  /// it here, and calls this one.
  virtual void Dispose(bool /*disposing*/) {
    if (std::exchange(disposedValue_, true)) return;
    step_ = nullptr;
    if (const auto inner = std::exchange(inner_, nullptr)) inner->Reset();
  }

  using Step = std::function<std::optional<Output>(const Input&)>;

  EnumeratorAdapter(std::shared_ptr<Enumerator<Input>> inner, Step step)
      : inner_(std::move(inner)), step_(std::move(step)) {
    if (!inner_) throw ArgumentNullError("enumerator");
  }

 private:
  Enumerator<Input>& Inner() const {
    if (!inner_) throw ObjectDisposedError("Enumerator");
    return *inner_;
  }

  std::shared_ptr<Enumerator<Input>> inner_;
  Step step_;
  bool disposedValue_ = false;
};

/// Gives another enumerator's elements converted, each once, as it steps onto them.
template <class Input = Any, class Output = Any>
class ConvertEnumerator : public EnumeratorAdapter<Input, Output> {
 public:
  ConvertEnumerator(std::shared_ptr<Enumerator<Input>> enumerator, std::function<Output(const Input&)> converter)
      : EnumeratorAdapter<Input, Output>(std::move(enumerator), [convert = std::move(converter)](const Input& element) {
          return std::make_optional(convert(element));
        }) {}
};

/// Gives those elements of another enumerator that match.
template <class T = Any>
class FilterEnumerator : public EnumeratorAdapter<T, T> {
 public:
  FilterEnumerator(std::shared_ptr<Enumerator<T>> enumerator, std::function<bool(const T&)> match)
      : EnumeratorAdapter<T, T>(std::move(enumerator), [matches = std::move(match)](const T& element) {
          return matches(element) ? std::make_optional(element) : std::nullopt;
        }) {}
};

}  // namespace pulselane
