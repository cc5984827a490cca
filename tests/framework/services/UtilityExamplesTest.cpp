/*
 * Runs the Example functions of the utility classes one after another in a single HeadlessApp and
 * then checks the log, the scene and the data folder once for all of them. They share that scene
 * and folder, so what one leaves behind is there for those after it, and a failed check at the end
 * does not tell which example caused it.
 */
#include <gmock/gmock.h>

#include "engine/scene/Scene.h"
#include "framework/services/collections/IEnumerableExtension.h"
#include "framework/services/files/IOExtension.h"
#include "framework/services/reflection/FuncOrActionOrEventExtension.h"
#include "framework/services/reflection/ReflectionExtension.h"
#include "framework/services/scene/CameraExtension.h"
#include "framework/services/scene/ComponentExtension.h"
#include "framework/services/scene/LightmapExtension.h"
#include "framework/services/scene/RectTransformExtension.h"
#include "framework/services/scene/TransformExtension.h"
#include "framework/services/text/StringExtention.h"
#include "framework/services/ui/ColorExtension.h"
#include "framework/services/ui/GraphicExtension.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

TEST(UtilityExamples, RunWithoutErrorsAndLeaveNothingBehind) {
  HeadlessApp app;
  // Counted when the app is already running, so the objects that it makes itself are part of the
  // number.
  const std::size_t objects = Scene::Get().ObjectCount();
  // The list deduces a single element type, so every entry must be a function of the same
  // signature.
  for (const auto example : {IEnumerableExtension::Example,
                             StringExtention::Example,
                             IOExtension::Example,
                             ClassExtention::Example,
                             FuncOrActionOrEventExtension::Example,
                             EventActionExtension::Example,
                             OOPExtension::Example,
                             GenericExtention::Example,
                             ReflectionExtension::Example,
                             ObjectExtension::Example,
                             GameObjectExtension::Example,
                             TransformExtension::Example,
                             RectTransformExtension::Example,
                             ComponentExtension::Example,
                             BehaviourExtension::Example,
                             Vector3Extension::Example,
                             CameraExtension::Example,
                             LightmapExtension::Example,
                             ImageExtension::Example,
                             GraphicExtension::Example,
                             ColorExtension::Example}) {
    example();
  }
  // One more frame, so that work the examples put off to the next one is done before the checks.
  app.Step();
  EXPECT_THAT(app.Log.Errors(), testing::IsEmpty());
  // The examples may log more than these texts and in another order.
  EXPECT_THAT(app.Log.Messages(), testing::IsSupersetOf({"key:1,value:2", "3:4", "appended1", "action called",
                                                         "Example/Example", "Tagged"}));
  EXPECT_EQ(Scene::Get().ObjectCount(), objects);
  EXPECT_FALSE(std::filesystem::exists(app->DataFolder() / "TestFolder"));
}

}  // namespace
}  // namespace pulselane
