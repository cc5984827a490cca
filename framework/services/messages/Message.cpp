#include "framework/services/messages/Message.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Global.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

const SubscriberAttribute* SubscriberOf(const MethodInfo& method) {
  return method.Attributes.Find<SubscriberAttribute>();
}

}  // namespace

void SubscriberAttribute::Describe(TypeBuilder<SubscriberAttribute>& type) {
  using Tag = std::string;
  type.Constructor<Tag>().Constructor<Tag, Tag>().Constructor<Tag, Tag, Tag>();
}

void Message::Describe(TypeBuilder<Message>& type) {
  type.StaticProperty("defaultEvent", &Message::defaultEvent)
      .Method("Register", &Message::RegisterAll)
      .Method("Unregister", [](Message& self, const Object& subscriber) { self.Unregister(subscriber); })
      .Method("Post", [](Message& self, std::string_view tag) { self.Post(tag); })
      .Method("Post", [](Message& self, std::string_view tag, const Any& parameter) { self.Post(tag, parameter); })
      .Method("Clear", &Message::Clear);
}

Message& Message::defaultEvent() { return Global<Message>::Get(); }

void Message::RegisterAll(Object& subscriber) {
  const Type& type = ReflectionHelper::GetHostType(subscriber);
  if (std::ranges::any_of(subscriptions_, [&](const MessageEvent& event) { return event.BelongsTo(subscriber); })) {
    Log::Error(type.FullName() + "已注册");
    return;
  }
  const auto [entry, firstOfItsClass] = methodsOfClass_.try_emplace(&type);
  if (firstOfItsClass) {
    std::ranges::copy_if(type.Methods(), std::back_inserter(entry->second),
                         [](const MethodInfo* method) { return !method->IsStatic && SubscriberOf(*method); });
  }
  for (const MethodInfo* method : entry->second) Register(subscriber, *method);
}

void Message::Register(Object& subscriber, const MethodInfo& method) {
  const SubscriberAttribute* attribute = SubscriberOf(method);
  if (!attribute) {
    Log::Error("必须要有", "SubscriberAttribute", "的标签");
    return;
  }
  const std::weak_ptr<Object> instance = subscriber.weak_from_this();
  if (instance.expired()) throw ArgumentError("A subscriber must be owned by a shared_ptr or by the scene.");
  std::erase_if(subscriptions_, [](const MessageEvent& event) { return !event.LiveInstance(); });
  for (const std::string& tag : attribute->Tags()) subscriptions_.push_back({tag, &method, instance});
}

void Message::Unregister(const Object& subscriber) {
  const auto entry = methodsOfClass_.find(&ReflectionHelper::GetHostType(subscriber));
  if (entry == methodsOfClass_.end()) return;
  for (const MethodInfo* method : entry->second) {
    for (const std::string& tag : SubscriberOf(*method)->Tags()) UnregisterOneMethod(tag, subscriber);
  }
}

// Removes the subscription of this method itself. Going by its tag alone, as the other form does, would end the first
// subscription of the object under that tag, which may be another method's, and leave this one running.
void Message::Unregister(const Object& subscriber, const MethodInfo& method) {
  const auto found = std::ranges::find_if(subscriptions_, [&](const MessageEvent& event) {
    return event.Method == &method && event.BelongsTo(subscriber);
  });
  if (found != subscriptions_.end()) subscriptions_.erase(found);
}

void Message::UnregisterOneMethod(std::string_view tag, const Object& subscriber) {
  const auto found = std::ranges::find_if(
      subscriptions_, [&](const MessageEvent& event) { return event.Tag == tag && event.BelongsTo(subscriber); });
  if (found != subscriptions_.end()) subscriptions_.erase(found);
}

// Works on a copy and leaves the bus alone meanwhile: a subscriber may post, register, or destroy the bus.
void Message::PostArguments(std::string_view tag, Arguments arguments) {
  std::vector<MessageEvent> due;
  std::ranges::copy_if(subscriptions_, std::back_inserter(due),
                       [&](const MessageEvent& event) { return event.Tag == tag; });
  for (const MessageEvent& event : due) event.Invoke(arguments);
}

void Message::Clear() {
  subscriptions_.clear();
  methodsOfClass_.clear();
}

std::shared_ptr<Object> Message::MessageEvent::LiveInstance() const {
  auto instance = Instance.lock();
  const auto* entity = dynamic_cast<const Entity*>(instance.get());
  return entity && entity->IsDestroyed() ? nullptr : instance;
}

void Message::MessageEvent::Invoke(Arguments arguments) const {
  const auto instance = LiveInstance();
  if (!instance) return;
  try {
    Method->Invoke(instance, arguments);
  } catch (...) {
    Log::Error("执行方法出错", Method->DeclaringType->Name(), Method->Name, std::current_exception());
  }
}

}  // namespace pulselane
