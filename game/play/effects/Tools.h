#pragma once

#include <functional>
#include <memory>

#include "base/math/Math.h"
#include "base/object/Handle.h"
#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {

class Material;
class Transform;

/// Timed changes that take their first step within the call and one more in each frame. The result completes a frame
/// after the last step; cancelling it leaves things as they stand. Two changes of one thing do not stop each other.
/// Kept on purpose: a namespace, as the toolbox has no state and nothing but static operations.
namespace Tools {

using ColorWriter = std::function<void(Material&, Color)>;
using ColorReader = std::function<Color(const Material&)>;

/// Fades from the present colour to `target` in `time` seconds. Without an action, the main colour is used.
std::shared_ptr<IAsyncResult<>> FadeMatColor(std::shared_ptr<Material> material, Color target, float time,
                                             ColorWriter changeColorAction = {}, ColorReader getColorAction = {});

/// Moves to `target`, in world space, at the even speed that takes `time` seconds.
std::shared_ptr<IAsyncResult<>> MoveTo(Handle<Transform> transform, Vector3 target, float time);

}  // namespace Tools
}  // namespace pulselane
