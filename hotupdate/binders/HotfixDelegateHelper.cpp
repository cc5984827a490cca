#include "hotupdate/binders/HotfixDelegateHelper.h"

#include "base/json/Json.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Material.h"
#include "engine/render/pictures/Font.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/render/pictures/Surface.h"
#include "engine/ui/events/PointerHandlers.h"
#include "hotupdate/adaptors/ComponentAdapter.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/adaptors/LanguageAdapters.h"
#include "hotupdate/binders/Delegates.h"
#include "hotupdate/interpreter/ScriptDomain.h"

namespace pulselane::HotfixDelegateHelper {
namespace {

using std::shared_ptr;
using std::string;
using Long = std::int64_t;
using Objects = std::vector<Any>;  // an array or a list
using Instance = shared_ptr<ScriptInstance>;
using Instances = std::vector<Instance>;
using NamedInstance = std::pair<string, Instance>;
using Model = shared_ptr<ViewModelAdapter::Adapter>;
using Iterator = shared_ptr<CoroutineAdapter::Adaptor>;
using Scripted = Handle<ComponentAdapter::Adaptor>;
using Go = Handle<SceneObject>;
using MethodRef = const MethodInfo*;
using ParameterRef = const FieldInfo*;  // reflection's record of something with a name and a type
using TypeRef = const Type*;

}  // namespace

void RegisterDelegate(ScriptDomain& domain) {
  DelegateManager& delegates = domain.Delegates();
  // Actions, then functions, then convertors; the test of an instance is among the actions, and the loading of a text
  // after the first convertor, where they were added.
  // clang-format off
  delegates.RegisterSignatures<
      void(Instance), void(Any, TimerTick), void(std::optional<bool>), void(MethodRef)>();
  delegates.RegisterSignatures<bool(Instance)>();
  delegates.RegisterSignatures<
      void(Objects), void(std::map<string, Handle<Entity>>), void(bool), void(float),
      void(Any, std::exception_ptr), void(bool, Go), void(int, int), void(string), void(Go),
      void(Handle<Component>, Any), void(Handle<Transform>, Any), void(int), void(Go, std::function<void()>),
      void(Go, PointerEvent), void(Scripted),
      void(Loading<Go>), void(Loading<shared_ptr<TextAsset>>), void(Loading<shared_ptr<ViewAdapter::Adapter>>),
      void(ViewResult), void(Loading<shared_ptr<Material>>), void(Loading<shared_ptr<Font>>), void(Loading<ShaderKind>),
      void(Loading<shared_ptr<Sprite>>), void(Loading<shared_ptr<Surface>>)>();

  delegates.RegisterSignatures<
      int(Model, Model), string(int, int), string(Long, Long), string(string, Long), Any(Any),
      bool(bool), bool(MethodRef), string(bool), int(int), TypeRef(string), string(string), string(int), bool(string),
      string(Any), string(Long), string(ParameterRef), Task<Instance>(), bool(Any), bool(), TypeRef(ParameterRef),
      string(TypeRef), TypeRef(Any), bool(Instances), Instances(Instances), float(), Task<>(), bool(Iterator),
      string(Iterator), bool(Scripted), string(Instance), Instance(NamedInstance), bool(NamedInstance),
      string(NamedInstance), Scripted(Instance)>();

  delegates.RegisterConvertors<ThreadBody<Any>>();
  delegates.RegisterSignatures<void(Loading<string>)>();
  delegates.RegisterConvertors<
      Predicate<string>, EventAction<string>, EventAction<bool>, WorkCallback, EventAction<>,
      EventAction<float>, UnhandledErrorHandler, std::function<void(Scripted)>, Predicate<Any>, Predicate<Instance>,
      EventAction<int>, std::function<void(Json)>, ThreadBody<>, Predicate<Iterator>, Predicate<Scripted>,
      TimerTickHandler, Predicate<NamedInstance>, Comparison<Model>>();
  // clang-format on
}

}  // namespace pulselane::HotfixDelegateHelper
