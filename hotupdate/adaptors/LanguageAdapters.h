#pragma once

// The adaptors for what any program has: iterators, sequences, errors, equality and asynchronous state machines.

#include <map>

#include "base/async/Routine.h"
#include "hotupdate/adaptors/AdaptorOf.h"

namespace pulselane {

/// An asynchronous method that is written out as steps.
class IAsyncStateMachine {
 public:
  virtual ~IAsyncStateMachine() = default;
  virtual void MoveNext() = 0;
  virtual void SetStateMachine(std::shared_ptr<IAsyncStateMachine> machine) = 0;
};

/// Can tell whether an interpreted instance equals it.
class IEquatableInstance {
 public:
  virtual ~IEquatableInstance() = default;
  virtual bool Equals(std::shared_ptr<ScriptInstance> other) const = 0;
};

/// Gives an enumerator's current element as it is, where `IEnumerator` gives what a routine makes of it.
class IObjectEnumerator {
 public:
  virtual ~IObjectEnumerator() = default;
  virtual Any CurrentObject() const = 0;
};

/// An enumerator that is to be told when it is no longer needed.
class IDisposableEnumerator {
 public:
  virtual ~IDisposableEnumerator() = default;
  virtual void Dispose() = 0;
};

/// Something that can be walked.
class IEnumerable {
 public:
  virtual ~IEnumerable() = default;
  virtual std::shared_ptr<IEnumerator> GetEnumerator() = 0;
};

/// Stands for an interpreted state machine.
class ScriptedStateMachine final : public Adapted<Object>, public IAsyncStateMachine {
 public:
  void MoveNext() override;
  void SetStateMachine(std::shared_ptr<IAsyncStateMachine> machine) override;
};
using IAsyncStateMachineAdaptor = AdaptorOf<ScriptedStateMachine, IAsyncStateMachine>;

/// Stands for an interpreted instance with an equality of its own.
class ScriptedEquatable final : public Adapted<Object>, public IEquatableInstance {
 public:
  bool Equals(std::shared_ptr<ScriptInstance> other) const override;
};
using IEquatableInstanceAdapter = AdaptorOf<ScriptedEquatable, IEquatableInstance>;

/// Stands for an interpreted iterator, which can run as a routine.
class ScriptedIterator final : public Adapted<Object>,
                               public IObjectEnumerator,
                               public IEnumerator,
                               public IDisposableEnumerator {
 public:
  Any CurrentObject() const override;
  /// A wait object and an asynchronous result are waited for, and an iterator is nested. Anything else is a frame.
  /// Kept on purpose: this untyped `Current` gives what a routine makes of the element, as the engine's enumerator
  /// does; `CurrentObject` gives the element itself.
  const Yielded& Current() const override;
  bool MoveNext() override;
  void Reset() override;
  void Dispose() override;

 private:
  mutable CachedMethod current_;
  CachedMethod moveNext_, reset_, dispose_;
  mutable Yielded yielded_;
};
using CoroutineAdapter = AdaptorOf<ScriptedIterator, IObjectEnumerator, IEnumerator, IDisposableEnumerator>;

/// Stands for an interpreted sequence.
class ScriptedSequence final : public Adapted<Object>, public IEnumerable {
 public:
  std::shared_ptr<IEnumerator> GetEnumerator() override;

 private:
  CachedMethod getEnumerator_;
};
using IEnumerableAdapter = AdaptorOf<ScriptedSequence, IEnumerable>;

/// Stands for an interpreted error. Each member gives the interpreted one's result, or nothing; callers that hold it
/// as a plain `Error` get that class's `what`. Kept on purpose: `GetBaseException` and `GetObjectData` are its own, as
/// `Error` has no such members to override.
class ScriptedException final : public Adapted<Object>, public Error {
 public:
  // NOLINTNEXTLINE(bugprone-throw-keyword-missing): this initialises the base
  ScriptedException() : Error("An interpreted error was raised.") {}

  Any GetBaseException() { return Forward("GetBaseException"); }
  void GetObjectData(const Any& info, const Any& context) { Forward("GetObjectData", std::array{info, context}); }
  Any Message() { return Forward("get_Message"); }
  Any Data() { return Forward("get_Data"); }
  Any InnerException() { return Forward("get_InnerException"); }
  Any TargetSite() { return Forward("get_TargetSite"); }
  Any StackTrace() { return Forward("get_StackTrace"); }
  Any HelpLink() { return Forward("get_HelpLink"); }
  void SetHelpLink(const Any& link) { Forward("set_HelpLink", {&link, 1}); }
  Any Source() { return Forward("get_Source"); }
  void SetSource(const Any& source) { Forward("set_Source", {&source, 1}); }
  /// What the interpreted `GetType` gives. Kept on purpose: named so, as `GetType` is every object's compiled type
  /// here.
  Any ReportedType() { return Forward("GetType"); }

 private:
  Any Forward(std::string_view member, Arguments arguments = {});

  std::map<std::string_view, CachedMethod> methods_;
};
using ExceptionAdapter = AdaptorOf<ScriptedException, Error>;

}  // namespace pulselane
