// The UI root's pointer handling: presses, drags and releases of one finger or the mouse (see ui_root.h).
#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_list.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace engine::ui {

namespace {

// Guards a remembered pointer: it is handed back only while the object's life token still exists.
// The test reads the token and not the object, so it works after the object is destroyed.
template <class T>
T* Alive(T* object, const std::weak_ptr<const int>& life) {
  return object && !life.expired() ? object : nullptr;
}

// An object counts as within itself. A null object or a null ancestor gives false, which EndPress
// relies on when no list item was found.
bool IsWithin(const UiObject* object, const UiObject* ancestor) {
  for (; object; object = object->Parent()) {
    if (object == ancestor) return true;
  }
  return false;
}

// A transform without an inverse, such as one scaled to zero, gives a point with negative
// coordinates instead of a mapped one.
Vec2 RootToLocal(const UiObject& object, Vec2 rootPoint) {
  Affine2D inverse;
  if (!Invert(object.LocalToRoot(), inverse)) return {-1.0f, -1.0f};
  return inverse.Apply(rootPoint);
}

}  // namespace

// Climbs to the direct child of the stage, since only such views are listed as capturing. An
// object that is detached from the stage, or the stage itself, gives false.
bool UiRoot::WithinCapturingView(const UiObject* object) const {
  if (!object) return false;
  while (object->Parent() && object->Parent() != stage_.get()) object = object->Parent();
  return object->Parent() == stage_.get() && object->Visible() &&
         std::find(capturing_.begin(), capturing_.end(), object) != capturing_.end();
}

// ProcessInput calls this last: a new touch or click that is already consumed is skipped there, so
// consuming earlier would keep the capturing view from getting its own presses. Buttons released
// in this frame are included, so the release is hidden as well.
void UiRoot::CaptureEverything(Input& input) {
  for (const Touch& touch : input.AllTouches()) input.ConsumeTouch(touch.fingerId);
  for (int button = 0; button < kMouseButtonCount; ++button) {
    if (input.RawMouseButton(button) || input.RawMouseButtonDown(button) || input.RawMouseButtonUp(button)) {
      input.ConsumeMouseButton(button);
    }
  }
  input.ConsumeHeldKeys();
}

void UiRoot::ProcessInput(Input& input) {
  const bool capturing = Capturing();
  // A press that began under the capturing view is not the UI's to finish.
  if (capturing && press_.active && !WithinCapturingView(Alive(press_.hit, press_.hitLife))) {
    EndPress(press_.last, true);
  }
  for (const Touch& touch : input.AllTouches()) {
    const Vec2 point = ScreenToRoot(touch.position);
    if (touch.phase == TouchPhase::Began) {
      // One press is followed at a time, so a second finger is ignored while the first is down.
      if (press_.active || input.TouchConsumed(touch.fingerId)) continue;
      if (BeginPress(point)) {
        // The source is recorded after BeginPress because that call resets press_.
        press_.touch = true;
        press_.finger = touch.fingerId;
        input.ConsumeTouch(touch.fingerId);
      }
    } else if (press_.active && press_.touch && touch.fingerId == press_.finger) {
      if (touch.phase == TouchPhase::Moved) MovePress(point);
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        EndPress(point, touch.phase == TouchPhase::Canceled);
      }
    }
  }
  const Vec2 pointer = ScreenToRoot(input.MousePosition());
  if (input.RawMouseButtonDown(0) && !press_.active && !input.MouseButtonConsumed(0)) {
    if (BeginPress(pointer)) {
      press_.touch = false;
      input.ConsumeMouseButton(0);
    }
  } else if (press_.active && !press_.touch) {
    if (input.RawMouseButtonUp(0)) {
      EndPress(pointer, false);
    } else if (input.RawMouseButton(0)) {
      MovePress(pointer);
    } else {
      // The button is neither held nor released in this frame, so the press ends without a click.
      EndPress(pointer, true);
    }
  }
  if (capturing) CaptureEverything(input);
}

// Remembers everything the press may act on, with a life token for each, because the objects can
// be destroyed before the release. Returns false, leaving press_ as it was, when nothing is hit.
bool UiRoot::BeginPress(Vec2 point) {
  UiObject* hit = HitTest(point);
  if (!hit) return false;
  press_ = Press{};
  press_.active = true;
  press_.start = press_.last = point;
  press_.hit = hit;
  press_.hitLife = hit->LifeToken();
  // Walking up from the hit object finds the nearest button and the nearest list, so a press on a
  // label inside a button still presses the button.
  for (UiObject* o = hit; o; o = o->Parent()) {
    if (!press_.button && o->Kind() == UiKind::Button) press_.button = static_cast<UiButton*>(o);
    if (!press_.list && o->Kind() == UiKind::List) press_.list = static_cast<UiList*>(o);
  }
  if (hit->Kind() == UiKind::Text && !static_cast<UiText*>(hit)->Links().empty()) press_.text = static_cast<UiText*>(hit);
  if (press_.button) {
    press_.buttonLife = press_.button->LifeToken();
    press_.button->SetPressed(true);
  }
  if (press_.list) press_.listLife = press_.list->LifeToken();
  if (press_.text) press_.textLife = press_.text->LifeToken();
  return true;
}

void UiRoot::MovePress(Vec2 point) {
  UiList* list = Alive(press_.list, press_.listLife);
  if (list && list->scroll != UiScroll::None) {
    const Vec2 moved = point - press_.start;
    // The distance is measured from the start of the press: a move of (12, 9) is 15 and not yet a
    // drag, while (12, 16) is 20 and starts one. Clearing the button and the text then keeps the
    // release from clicking them.
    if (!press_.dragging && std::hypot(moved.x, moved.y) > kUiDragThreshold) {
      press_.dragging = true;
      if (UiButton* button = Alive(press_.button, press_.buttonLife)) button->SetPressed(false);
      press_.button = nullptr;
      press_.text = nullptr;
    }
    if (press_.dragging) {
      Affine2D inverse;
      if (Invert(list->LocalToRoot(), inverse)) {
        // Only the step since the last move is applied, as a direction without translation. In an
        // unscaled, unrotated vertical list, a finger going from y 500 to 480 gives -20 and
        // scrolls by +20.
        const Vec2 local = ApplyLinear(inverse, point - press_.last);
        list->ScrollBy(list->scroll == UiScroll::Horizontal ? -local.x : -local.y);
      }
    }
  }
  press_.last = point;
}

void UiRoot::EndPress(Vec2 point, bool canceled) {
  const Press press = press_;
  // Cleared before any callback, so code run by a click finds no press in progress.
  press_ = Press{};
  UiButton* button = Alive(press.button, press.buttonLife);
  if (button) button->SetPressed(false);
  if (canceled || press.dragging) return;
  // Everything is decided before any callback runs: a click may close the view and destroy all of it.
  const UiObject* released = HitTest(point);
  // Releasing outside the button gives up the click; releasing on one of its children still
  // counts.
  const bool clicks = button && IsWithin(released, button);
  UiText* text = Alive(press.text, press.textLife);
  std::string link;
  if (text && released == text && text->onClickLink) {
    // Fonts are rendered at the size the text has on the target: the root's scale times the text's own.
    const Affine2D toRoot = text->LocalToRoot();
    const float pixelsPerUnit = scale_ * std::hypot(toRoot.c, toRoot.d);
    UiTextMeasurer& measurer = measurer_ ? *measurer_ : FixedWidthMeasurer();
    if (const std::string* href = text->LinkAt(RootToLocal(*text, point), measurer, pixelsPerUnit)) link = *href;
  }
  UiList* list = Alive(press.list, press.listLife);
  // Climbs from the pressed object to the direct child of the list. If there is none, for example
  // when the list's own background was pressed, item ends as null.
  UiObject* item = Alive(press.hit, press.hitLife);
  while (item && item->Parent() != list) item = item->Parent();
  if (!list || !list->onClickItem || !IsWithin(released, item)) item = nullptr;
  const std::weak_ptr<const int> itemLife = item ? item->LifeToken() : std::weak_ptr<const int>();

  // One release can trigger a button and the list item holding it. Each later callback checks its
  // tokens again, since the one before may have destroyed its target.
  if (clicks) button->Click();
  if (!link.empty() && !press.textLife.expired()) text->onClickLink(link);
  if (item && !itemLife.expired() && !press.listLife.expired() && list->onClickItem) list->onClickItem(*item);
}

}  // namespace engine::ui
