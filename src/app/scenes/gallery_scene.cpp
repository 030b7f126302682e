/*
 * Lays out one cell per sprite name in a six-column grid centred on the world origin, and sets up
 * an orthographic camera that frames it. The list of names drives everything: its length gives the
 * row count, the row count gives the grid height, and the camera size follows from both grid
 * sides. A name's position in the list is its cell, so inserting a name moves those after it.
 */
#include "app/scenes/gallery_scene.h"

#include <algorithm>
#include <cmath>

#include "app/art/game_art.h"
#include "board/board_templates.h"
#include "board/bubble_types.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

constexpr int kColumns = 6;
constexpr float kCell = 1.3f;    // world units from one sprite's centre to the next
constexpr float kMargin = 0.4f;  // around the grid, world units
constexpr float kCameraDepth = -10.0f;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// Must stay above 0, the order of the bubble drawn in the same cell, or the cover could end up
// hidden behind it.
constexpr int kCoverSortingOrder = 10;
constexpr const char* kBubbleUnderCover = "ColorBubble_Blue";

std::string Named(std::string_view prefix, std::string_view type) {
  return std::string(prefix) + "_" + std::string(type);
}

void AddSprite(engine::World& world, engine::Transform& parent, const std::string& name, engine::Vec3 at,
               int sortingOrder) {
  engine::GameObject* object = world.CreateObject(name, &parent);
  object->GetTransform().SetPosition(at);
  object->AddComponent<engine::SpriteRenderer>(MakeTemplateSprite(name))->SetSortingOrder(sortingOrder);
}

}  // namespace

std::vector<std::string> GallerySpriteNames() {
  std::vector<std::string> bubbles;
  for (int i = 0; i < kColorBubbleTypeCount; ++i) bubbles.push_back(Named("ColorBubble", ToString(ColorBubbleType(i))));
  for (int i = 0; i < kBlockerBubbleTypeCount; ++i) {
    bubbles.push_back(Named("BlockerBubble", ToString(BlockerBubbleType(i))));
  }
  for (int i = 0; i < kBoosterBubbleTypeCount; ++i) {
    bubbles.push_back(Named("BoosterBubble", ToString(BoosterBubbleType(i))));
  }
  for (int i = 0; i < kPurchasableBoosterBubbleTypeCount; ++i) {
    const auto type = PurchasableBoosterBubbleType(i);
    // SuperAim gets no cell, and since the bursts are named from this same list, no Fx cell
    // either.
    if (type != PurchasableBoosterBubbleType::SuperAim) {
      bubbles.push_back(Named("PurchasableBoosterBubble", ToString(type)));
    }
  }
  bubbles.push_back("EnergyBubble");
  for (int i = 0; i < kCollectableBubbleTypeCount; ++i) {
    bubbles.push_back(Named("CollectableBubble", ToString(CollectableBubbleType(i))));
  }
  // A copy, because the plain bubble list is walked again below to name the bursts.
  std::vector<std::string> names = bubbles;
  const std::vector<std::string> others = {Named("Cover", ToString(CoverType::Ice)),
                                           Named("Cover", ToString(CoverType::Cloud)), "Leaf"};
  names.insert(names.end(), others.begin(), others.end());
  for (const char* aim : {"PreviewBubble", "MatchesBubble", "AimDot", "Launcher", "LevelCompleted", "LevelBackdrop",
                          "LevelWall"}) {
    names.emplace_back(aim);
  }
  // Every kind that bursts has its burst.
  for (const std::string& name : bubbles) names.push_back(name + "Fx");
  for (const std::string& name : others) names.push_back(name + "Fx");
  for (const std::string& name : app::CharacterSpriteNames()) names.push_back(name);
  return names;
}

GalleryScene BuildGalleryScene(engine::Engine& engine) {
  engine::World& world = engine.GetWorld();
  const std::vector<std::string> names = GallerySpriteNames();
  // Rounds up so a partly filled last row still counts: 13 names give (13 + 5) / 6 = 3 rows.
  const int rows = (int(names.size()) + kColumns - 1) / kColumns;
  const float gridWidth = float(kColumns) * kCell;
  const float gridHeight = float(rows) * kCell;

  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(engine::kMainCameraTag);
  cameraObject->GetTransform().SetPosition({0.0f, 0.0f, kCameraDepth});
  GalleryScene scene;
  scene.camera = cameraObject->AddComponent<engine::Camera>();
  scene.camera->SetPixelSize(kScreenWidth, kScreenHeight);
  scene.camera->SetBackgroundColor({0.07f, 0.06f, 0.13f, 1.0f});
  // Half the view height at which the full width fits: (7.8 + 0.8) / 0.5625 * 0.5 is about 7.64.
  // The larger of the two needs wins, so the width decides up to 11 rows (7.55) and the height
  // from 12 rows (8.2).
  const float halfHeightForWidth = (gridWidth + 2.0f * kMargin) / scene.camera->Aspect() * 0.5f;
  scene.camera->SetOrthographicSize(std::max(halfHeightForWidth, gridHeight * 0.5f + kMargin));

  engine::Transform& root = world.CreateObject("Gallery")->GetTransform();
  for (size_t i = 0; i < names.size(); ++i) {
    const int column = int(i) % kColumns;
    const int row = int(i) / kColumns;
    // The centre of the cell, with row 0 at the top: columns 0 and 5 land at x = -3.25 and 3.25.
    const engine::Vec3 at = {(float(column) + 0.5f) * kCell - gridWidth * 0.5f,
                             gridHeight * 0.5f - (float(row) + 0.5f) * kCell, 0.0f};
    // A cover's burst also starts with Cover_, but stands alone without a bubble below it.
    const bool cover = names[i].starts_with("Cover_") && !names[i].ends_with("Fx");
    if (cover) AddSprite(world, root, kBubbleUnderCover, at, 0);
    AddSprite(world, root, names[i], at, cover ? kCoverSortingOrder : 0);
  }
  return scene;
}

}  // namespace Popvale
