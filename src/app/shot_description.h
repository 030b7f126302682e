#pragma once
// What a picture of `popvale shot` draws, as the JSON document `shot --describe FILE.json` writes beside it. The
// shot adds each part as it draws it, so the document follows the frame; nothing is collected unless asked.
//
//   {
//     "picture": {"width": 1080, "height": 1920},
//     "design": {"x": 0, "y": 0, "width": 1080, "height": 1920},   where the 1080 x 1920 design sits
//     "uiScale": 1,                                                 picture pixels per UI design pixel
//     "drawOrder": ["sprites", "texts"],                            the parts below in the order they were drawn
//     "sprites": [...],   the world's sprites (platform/render/scene_description.h)
//     "ui": [...],        the UI root's objects (platform/ui/ui_description.h)
//     "texts": [...]      lines the app draws itself: {"source", "text", "picture", "size", "color"}
//   }
//
// Every part is there, empty when nothing of it was drawn. Numbers have at most two decimals; the same frame
// always gives the same bytes.

#include <string>
#include <vector>

#include "app/hud_overlay.h"
#include "platform/core/math.h"
#include "platform/render/scene_description.h"
#include "platform/ui/ui_description.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::ui {
class UiRoot;
}  // namespace engine::ui

namespace app {

class ShotDescription {
 public:
  // `width` x `height`: the picture; `design`: where the design sits in it.
  ShotDescription(int width, int height, const engine::Rect& design);

  // The world's sprites as the scene renderer draws them into the design's area.
  void AddSprites(const engine::World& world);
  // The UI root drawn over the whole picture.
  void AddUi(const engine::ui::UiRoot& root);
  // Lines drawn by the app, `source` saying which part drew them ("hud", "label").
  void AddTexts(const std::string& source, const std::vector<HudText>& texts);

  std::string Json() const;

 private:
  void Drew(const char* part);

  int width_;
  int height_;
  engine::Rect design_;
  float uiScale_;
  engine::Vec2 uiOrigin_;
  std::vector<std::string> order_;
  std::vector<engine::SpriteDescription> sprites_;
  std::vector<engine::ui::UiObjectDescription> ui_;
  struct Line {
    std::string source;
    HudText text;
  };
  std::vector<Line> texts_;
};

}  // namespace app
