#include "framework/Runtime/UI/widgets/ScrollRects.h"

#include "engine/ui/layout/ContentSizeFitter.h"

namespace pulselane {

void RefreshScrollRect::Describe(TypeBuilder<RefreshScrollRect>& type) {
  type.Base<ScrollView>().Field("PullThreshold", &RefreshScrollRect::PullThreshold);
}

void RefreshScrollRect::OnCreate() {
  ScrollView::OnCreate();
  moved_ = OnValueChanged.Add([this](Vector2 position) { Arm(position); });
}

// Kept on purpose: a drag that ends while the view is off fires nothing.
void RefreshScrollRect::OnDisable() {
  ScrollView::OnDisable();
  armed_ = Page::None;
}

void RefreshScrollRect::Arm(Vector2 position) {
  if (!IsDragging()) return;
  // Kept on purpose: without a size fitter, the content itself is measured.
  const auto fitter = GetComponentInChildren<ContentSizeFitter>();
  const float height = (fitter ? fitter->GetComponent<RectTransform>() : Content)->GetRect().height;
  const float offset = position.y * height;
  armed_ = offset < -PullThreshold ? Page::Up : offset > height + PullThreshold ? Page::Down : Page::None;
}

void RefreshScrollRect::OnEndDrag(const PointerEvent& event) {
  ScrollView::OnEndDrag(event);
  const Page page = std::exchange(armed_, Page::None);
  if (page == Page::Up && PageUp) PageUp();
  if (page == Page::Down && PageDown) PageDown();
}

void SynergeticScrollRect::Describe(TypeBuilder<SynergeticScrollRect>& type) {
  type.Base<ScrollView>().Field("FatherScrollRect", &SynergeticScrollRect::fatherScrollRect_);
}

void SynergeticScrollRect::OnBeginDrag(const PointerEvent& event) {
  ScrollView::OnBeginDrag(event);
  if (fatherScrollRect_) fatherScrollRect_->OnBeginDrag(event);
}

void SynergeticScrollRect::OnDrag(const PointerEvent& event) {
  ScrollView::OnDrag(event);
  if (fatherScrollRect_) fatherScrollRect_->OnDrag(event);
}

void SynergeticScrollRect::OnEndDrag(const PointerEvent& event) {
  ScrollView::OnEndDrag(event);
  if (fatherScrollRect_) fatherScrollRect_->OnEndDrag(event);
}

}  // namespace pulselane
