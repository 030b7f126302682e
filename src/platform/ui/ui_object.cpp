/*
 * Keeps the tree of UI boxes and works out where each box lies, what gets drawn and what a press
 * hits. Placement is stored relative to the parent and turned into a transform on demand, so a
 * move leaves nothing to refresh. Drawing goes down the tree through WalkDrawn, which folds
 * transform, alpha and clip into the state it passes on. Hit-testing goes down the same tree with
 * inverse transforms and the opposite child order.
 */
#include "platform/ui/ui_object.h"

#include <algorithm>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_transform.h"

namespace engine::ui {

const char* UiKindName(UiKind kind) {
  switch (kind) {
    case UiKind::Image: return "image";
    case UiKind::Text: return "text";
    case UiKind::Button: return "button";
    case UiKind::Loader: return "loader";
    case UiKind::List: return "list";
    case UiKind::Graph: return "graph";
    case UiKind::Component: return "component";
    case UiKind::Group: return "group";
  }
  return "object";
}

UiObject::~UiObject() = default;

UiObject* UiObject::AddChild(std::unique_ptr<UiObject> child) { return AddChildAt(std::move(child), children_.size()); }

UiObject* UiObject::AddChildAt(std::unique_ptr<UiObject> child, size_t index) {
  if (!child) return nullptr;
  if (child->parent_) child = child->parent_->RemoveChild(child.get());
  child->parent_ = this;
  UiObject* raw = child.get();
  // An index past the end is clamped, so with 3 children an index of 9 appends.
  children_.insert(children_.begin() + std::ptrdiff_t(std::min(index, children_.size())), std::move(child));
  return raw;
}

// Ownership passes to the caller: dropping the result destroys the child and its subtree.
std::unique_ptr<UiObject> UiObject::RemoveChild(UiObject* child) {
  auto found = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (found == children_.end()) return nullptr;
  std::unique_ptr<UiObject> out = std::move(*found);
  children_.erase(found);
  out->parent_ = nullptr;
  return out;
}

UiObject* UiObject::GetChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

UiObject* UiObject::GetChildByPath(std::string_view path) {
  UiObject* current = this;
  while (current && !path.empty()) {
    const size_t dot = path.find('.');
    current = current->GetChild(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return current;
}

void UiObject::SetSize(Vec2 size) {
  const Vec2 delta = size - size_;
  size_ = size;
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  for (const auto& child : children_) {
    const uint8_t r = child->relations_;
    if (r == 0) continue;
    Vec2 pos = child->pos_;
    Vec2 childSize = child->size_;
    if (r & kRelateWidth) childSize.x += delta.x;
    if (r & kRelateHeight) childSize.y += delta.y;
    // When the parent goes from 100 to 140, a centred child at x 30 with width 40 moves to x 50.
    // If it also has the width relation it stays at 30 and grows to 80, which centres it just as
    // well, so the two halves cancel out.
    if (r & kRelateCenterX) pos.x += delta.x * 0.5f - ((r & kRelateWidth) ? delta.x * 0.5f : 0.0f);
    if (r & kRelateCenterY) pos.y += delta.y * 0.5f - ((r & kRelateHeight) ? delta.y * 0.5f : 0.0f);
    // With the width relation the right edge already follows the growth; moving the box too would
    // shift it twice.
    if ((r & kRelateRight) && !(r & kRelateWidth)) pos.x += delta.x;
    if ((r & kRelateBottom) && !(r & kRelateHeight)) pos.y += delta.y;
    child->pos_ = pos;
    child->SetSize({std::max(childSize.x, 0.0f), std::max(childSize.y, 0.0f)});
  }
}

void UiObject::Center() {
  if (!parent_) return;
  // This sets the position once, from unscaled sizes. It adds no relation, so a later resize of
  // the parent does not keep the box centred.
  pos_ = (parent_->size_ - size_) * 0.5f;
}

Affine2D UiObject::LocalToParent() const {
  Affine2D placement = Placement(pos_, size_, pivot_, scale_, rotation_);
  // The parent's ChildSpace is applied after the placement, so a list can scroll its items without
  // changing their positions.
  if (parent_) placement = Compose(parent_->ChildSpace(), placement);
  return placement;
}

Affine2D UiObject::LocalToRoot() const {
  Affine2D t = LocalToParent();
  for (const UiObject* p = parent_; p; p = p->parent_) t = Compose(p->LocalToParent(), t);
  return t;
}

UiComponent* UiObject::AsComponent() {
  // The cast trusts the kind alone, so an object of either kind has to be a UiComponent.
  return (kind_ == UiKind::Component || kind_ == UiKind::Button) ? static_cast<UiComponent*>(this) : nullptr;
}

void WalkDrawn(const UiObject& object, const UiDrawState& parent, UiDrawnVisitor& visitor) {
  if (!object.Visible() || object.Alpha() <= 0.0f) return;
  UiDrawState state = parent;
  state.transform = Compose(parent.transform, object.LocalToParent());
  state.alpha = parent.alpha * object.Alpha();
  object.AdjustDrawState(state);
  visitor.Visit(object, state);
  if (object.ChildCount() == 0) return;
  UiDrawState inner = state;
  // The children get the narrower clip; the object itself was visited without it. A rotated box
  // clips to the upright rectangle around it.
  if (object.ClipsChildren()) inner.clip = IntersectClip(parent.clip, BoundingRect(state.transform, object.Size()));
  for (size_t i = 0; i < object.ChildCount(); ++i) WalkDrawn(*object.ChildAt(i), inner, visitor);
}

namespace {

class DrawListCollector final : public UiDrawnVisitor {
 public:
  explicit DrawListCollector(UiDrawList& list) : list_(list) {}
  void Visit(const UiObject& object, const UiDrawState& state) override { object.CollectSelf(list_, state); }

 private:
  UiDrawList& list_;
};

}  // namespace

void CollectObject(const UiObject& object, UiDrawList& list, const UiDrawState& parent) {
  DrawListCollector collector(list);
  WalkDrawn(object, parent, collector);
}

UiObject* HitTestObject(UiObject& object, Vec2 parentPoint) {
  if (!object.Visible() || !object.Touchable()) return nullptr;
  Affine2D inverse;
  if (!Invert(object.LocalToParent(), inverse)) return nullptr;
  const Vec2 local = inverse.Apply(parentPoint);
  const bool inside = object.ContainsLocal(local);
  // Without clipping the search goes on, because a child may lie outside its parent's box and
  // still take the press.
  if (object.ClipsChildren() && !inside) return nullptr;
  for (size_t i = object.ChildCount(); i-- > 0;) {
    if (UiObject* hit = HitTestObject(*object.ChildAt(i), local)) return hit;
  }
  return inside && object.HitsOwnBox() ? &object : nullptr;
}

}  // namespace engine::ui
