/*
 * Puts up to two items in the draw list, both over the graph's box: a plain rectangle and then the
 * hosted object. The list runs back to front, so this order keeps the rectangle behind the object.
 */
#include "platform/ui/ui_graph.h"

#include "platform/scene/game_object.h"
#include "platform/ui/ui_image.h"

namespace engine::ui {

void UiGraph::SetHostedObject(GameObject* object) { hosted_ = Ref<GameObject>(object); }
GameObject* UiGraph::HostedObject() const { return hosted_.Get(); }

void UiGraph::CollectSelf(UiDrawList& list, const UiDrawState& state) const {
  // An unset or fully transparent colour adds no item.
  if (fill_ && fill_->a > 0.0f) {
    UiDrawItem& rect = list.emplace_back();
    rect.kind = UiDrawItem::Kind::Rect;
    rect.transform = state.transform;
    rect.size = Size();
    rect.clip = state.clip;
    rect.fill = ShadeColor(*fill_, state);
  }
  // The weak reference gives null once the object is destroyed, and the item is then left out.
  if (const GameObject* object = hosted_.Get()) {
    UiDrawItem& item = list.emplace_back();
    item.kind = UiDrawItem::Kind::Object;
    item.transform = state.transform;
    item.size = Size();
    item.clip = state.clip;
    item.hosted.object = object;
    item.picture.color = ShadeColor(Color::White(), state);  // the UI's alpha and brightness fade it too
  }
}

}  // namespace engine::ui
