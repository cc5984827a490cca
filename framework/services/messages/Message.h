#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/object/Any.h"

namespace pulselane {

/// Marks a described method as the subscriber of one to three tags.
class SubscriberAttribute : public Attribute {
 public:
  static void Describe(TypeBuilder<SubscriberAttribute>& type);

  template <std::convertible_to<std::string>... More>
  requires(sizeof...(More) <= 2) explicit SubscriberAttribute(std::string tag, More... more)
      : tags_{std::move(tag), std::move(more)...} {}

  const std::vector<std::string>& Tags() const { return tags_; }

 private:
  std::vector<std::string> tags_;
};

/// A synchronous bus of messages that are told apart by tags. Kept on purpose: it holds its subscribers weakly and
/// never calls one that has gone, where a plain reference would be left dangling by a subscriber that forgot to
/// unregister; so they must be owned by a `shared_ptr` or by the scene (`Register` throws `ArgumentError` otherwise),
/// and cannot register while they are being constructed. For one thread.
class Message : public Object {
 public:
  static void Describe(TypeBuilder<Message>& type);

  /// The application's own bus.
  static Message& defaultEvent();

  /// Subscribes every method of the object's class that has a `SubscriberAttribute`. A second registration is an
  /// error that is logged.
  template <std::derived_from<Object> T>
  void Register(T& subscriber) {
    TypeOf<T>();  // describes a class that is in no module
    RegisterAll(subscriber);
  }
  void Register(Object& subscriber, const MethodInfo& method);

  /// Ends the subscriptions that `Register` makes for the object's class, if that class has ever been registered.
  void Unregister(const Object& subscriber);
  /// Ends the subscription of the method's first tag only. Kept on purpose: that very subscription, even where another
  /// method of the object shares the tag and subscribed before it.
  void Unregister(const Object& subscriber, const MethodInfo& method);

  /// Calls the tag's subscribers in the order in which they registered, as they stood when the post began. A
  /// subscriber's failure is logged, and the others still run.
  template <class... Parameters>
  void Post(std::string_view tag, Parameters&&... parameters) {
    const std::array<Any, sizeof...(Parameters)> arguments{Any(std::forward<Parameters>(parameters))...};
    PostArguments(tag, arguments);
  }

  void Clear();

 private:
  void PostArguments(std::string_view tag, Arguments arguments);

  struct MessageEvent {
    std::string Tag;
    const MethodInfo* Method;
    std::weak_ptr<Object> Instance;

    std::shared_ptr<Object> LiveInstance() const;
    bool BelongsTo(const Object& subscriber) const { return Instance.lock().get() == &subscriber; }
    void Invoke(Arguments arguments) const;
  };

  void RegisterAll(Object& subscriber);
  void UnregisterOneMethod(std::string_view tag, const Object& subscriber);

  std::vector<MessageEvent> subscriptions_;
  std::map<const Type*, std::vector<const MethodInfo*>> methodsOfClass_;
};

}  // namespace pulselane
