/*
 * Turns one drawing walk over a UI tree into flat records, then writes such records as JSON. Both
 * entry points make a fresh UiDescriber and hand it to the walk, which calls Visit per object with
 * the draw state in force there. The describer keeps a chain of open ancestors between visits,
 * from which each object takes its path prefix and inherited package, so one describer serves a
 * single parents-first walk. Records are appended to the caller's vector, which is not emptied
 * first. WriteUiDescription works from the records alone and needs no live UI objects.
 */
#include "platform/ui/ui_description.h"

#include <algorithm>

#include "platform/core/json_writer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_controller.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_hosted_sprites.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace engine::ui {

namespace {

// "Win" of "ui://Win/Main"; empty for anything else.
std::string PackageOfUrl(const std::string& url) {
  constexpr std::string_view kScheme = "ui://";
  // An address shorter than the scheme compares unequal here, so the substr below never starts
  // past the end.
  if (url.compare(0, kScheme.size(), kScheme) != 0) return {};
  const size_t slash = url.find('/', kScheme.size());
  return url.substr(kScheme.size(), slash == std::string::npos ? std::string::npos : slash - kScheme.size());
}

// The index counts named siblings too: an unnamed third child is "#2" whatever the first two are
// called. An unnamed object without a parent is "#0".
std::string PathSegment(const UiObject& object) {
  if (!object.Name().empty()) return object.Name();
  const UiObject* parent = object.Parent();
  size_t index = 0;
  if (parent) {
    while (index < parent->ChildCount() && parent->ChildAt(index) != &object) ++index;
  }
  std::string segment(1, '#');
  segment.append(std::to_string(index));
  return segment;
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

class UiDescriber final : public UiDrawnVisitor {
 public:
  UiDescriber(float scale, Vec2 origin, std::vector<UiObjectDescription>& out)
      : scale_(scale), origin_(origin), out_(out) {}

  void Visit(const UiObject& object, const UiDrawState& state) override {
    // The walk goes parents first, so the open chain ends at this object's parent once the finished ones leave.
    while (!chain_.empty() && chain_.back().object != object.Parent()) chain_.pop_back();
    std::string path;
    if (!chain_.empty()) {
      path.append(chain_.back().path);
      path.push_back('.');
    }
    path.append(PathSegment(object));
    const std::string ownPackage = PackageOfUrl(object.ResourceUrl());
    const std::string package = !ownPackage.empty() ? ownPackage
                                : chain_.empty()    ? std::string()
                                                    : chain_.back().package;
    // Pushed before the clip test, because the children of an object left out for its box are
    // still visited and need its path and package.
    chain_.push_back({&object, path, package});

    const Rect design = BoundingRect(state.transform, object.Size());
    // A clip with zero width or height means no clip here, so nothing is left out on its account.
    const bool clipped = state.clip.width > 0.0f && state.clip.height > 0.0f;
    if (clipped && !Overlaps(design, state.clip)) return;

    UiObjectDescription& record = out_.emplace_back();
    record.kind = UiKindName(object.Kind());
    record.name = object.Name();
    record.path = path;
    record.package = package;
    record.item = object.ResourceUrl();
    record.button = object.Kind() == UiKind::Button;
    record.alpha = state.alpha;
    record.design = design;
    // With scale 2 and origin (10, 20), a design box at (5, 5) of 30 by 10 becomes (20, 30) of 60
    // by 20.
    record.picture = {origin_.x + design.x * scale_, origin_.y + design.y * scale_, design.width * scale_,
                      design.height * scale_};
    if (object.Kind() == UiKind::Text) record.text = static_cast<const UiText&>(object).DisplayText();
    record.sprite = object.SpriteName();
    // A cast rather than a test of the kind, so that classes derived from UiComponent, such as
    // buttons, list their controllers too.
    if (const auto* component = dynamic_cast<const UiComponent*>(&object)) {
      for (size_t i = 0; i < component->ControllerCount(); ++i) {
        const UiController& controller = *component->ControllerAt(i);
        record.controllers.push_back({controller.Name(), controller.SelectedPage(), controller.SelectedIndex()});
      }
    }
    if (object.Kind() == UiKind::Graph) DescribeHosted(static_cast<const UiGraph&>(object), state, record);
  }

 private:
  void DescribeHosted(const UiGraph& graph, const UiDrawState& state, UiObjectDescription& record) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Object;
    item.transform = state.transform;
    item.size = graph.Size();
    item.hosted.object = graph.HostedObject();
    // White run through the UI's shading leaves the bare factor per channel, which is multiplied
    // into each sprite's colour below: alpha 0.5 under a fade of 0.5 is recorded as 0.25.
    const Color fade = ShadeColor(Color::White(), state);
    PlaceHostedSprites(item, scale_, origin_, placed_);
    for (const HostedSprite& sprite : placed_) {
      // Corners may be turned, so the box comes from their extremes: (0, 5), (5, 0), (10, 5) and
      // (5, 10) give (0, 0) of 10 by 10. Scale and origin went into the placing call and are not
      // applied again.
      float minX = sprite.corners[0].x, maxX = minX, minY = sprite.corners[0].y, maxY = minY;
      for (const Vec2 corner : sprite.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
      }
      const SpriteRenderer& renderer = *sprite.renderer;
      const Color own = renderer.GetColor();
      record.hosted.push_back({renderer.GetSprite()->name,
                               renderer.GetGameObject()->Name(),
                               {minX, minY, maxX - minX, maxY - minY},
                               renderer.SortingLayer(),
                               renderer.SortingOrder(),
                               {own.r * fade.r, own.g * fade.g, own.b * fade.b, own.a * fade.a}});
    }
  }

  struct Open {
    const UiObject* object;
    std::string path;
    std::string package;
  };
  float scale_;
  Vec2 origin_;
  std::vector<UiObjectDescription>& out_;
  std::vector<Open> chain_;
  std::vector<HostedSprite> placed_;
};

}  // namespace

void DescribeUi(const UiRoot& root, float scale, Vec2 origin, std::vector<UiObjectDescription>& out) {
  UiDescriber describer(scale, origin, out);
  root.WalkDrawn(describer);
}

// The chain starts empty at `object`, so paths begin with its own segment, and a package known
// only from its parents is not found: without an address of its own its package is empty.
void DescribeUiTree(const UiObject& object, float scale, Vec2 origin, std::vector<UiObjectDescription>& out) {
  UiDescriber describer(scale, origin, out);
  WalkDrawn(object, UiDrawState{}, describer);
}

void WriteUiDescription(const std::vector<UiObjectDescription>& objects, JsonWriter& json) {
  json.BeginArray();
  for (const UiObjectDescription& object : objects) {
    json.BeginObject();
    json.Key("kind").String(object.kind);
    json.Key("name").String(object.name);
    json.Key("path").String(object.path);
    json.Key("package").String(object.package);
    json.Key("item").String(object.item);
    json.Key("button").Bool(object.button);
    json.Key("alpha").Number(object.alpha);
    json.Key("design");
    WriteJsonBox(object.design, json);
    json.Key("picture");
    WriteJsonBox(object.picture, json);
    json.Key("text");
    // Null marks an object that is not a text, while a text showing nothing is written as an empty
    // string.
    if (object.text) {
      json.String(*object.text);
    } else {
      json.Null();
    }
    json.Key("sprite").String(object.sprite);
    json.Key("controllers").BeginArray(true);
    for (const UiControllerState& controller : object.controllers) {
      json.BeginObject(true);
      json.Key("name")
          .String(controller.name)
          .Key("page")
          .String(controller.page)
          .Key("index")
          .Integer(controller.index);
      json.EndObject();
    }
    json.EndArray();
    json.Key("hosted").BeginArray();
    for (const UiHostedSpriteDescription& sprite : object.hosted) {
      json.BeginObject(true);
      json.Key("sprite").String(sprite.sprite).Key("object").String(sprite.object).Key("picture");
      WriteJsonBox(sprite.picture, json);
      json.Key("layer").Integer(sprite.layer).Key("order").Integer(sprite.order).Key("color");
      WriteJsonColor(sprite.color, json);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace engine::ui
