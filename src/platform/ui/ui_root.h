#pragma once
// The UI root: the top-level container the toolkit draws above the scene (display layer 11), scaled from the
// 1080 × 1920 design to the window.
//
// Scale and size: the scale is the smaller of window width / 1080 and window height / 1920, so the whole design
// stays visible; the root's size in design pixels is window size / scale (1080 wide on a tall window, 1920 high
// on a wide one), so views bound to the root's size follow the window's shape. Root space: design pixels, origin
// at the window's top-left corner, y down.
//
// Views are kept in order: the last added is on top. CollectDrawList appends them back to front; HitTest goes
// front to back and skips invisible and untouchable objects. A modal view takes every press that reaches it, on
// a child or not, so nothing under it is pressed.
//
// Top views (AddTopView: adverts drawn over the game) stay above every view added with AddView, before or after
// them; among them the capturing ones stay above the others. A visible capturing view takes everything while it
// is up: every new press is the UI's (it is modal), a press the game or a view under it already held is taken
// away (a button under it is released without a click, the launcher never sees the release), and every key is
// consumed (Input::ConsumeHeldKeys), so the game reads no key until each one held is released.
//
// Each frame, in the engine's order: ProcessInput right after the input is read (step 1), Update with the frame's
// unscaled time after the tweens (step 6). ProcessInput turns presses into UI actions:
//   press    on a UI object (or anywhere under a modal view): the press is the UI's. The engine's Input hides it
//            from the game (Input::ConsumeTouch / ConsumeMouseButton) until its release, so the launcher and the
//            board never see it. A pressed button shows its pressed look.
//   drag     farther than kUiDragThreshold design pixels inside a list scrolls the list and cancels the press of
//            a button in it.
//   release  on the pressed button clicks it (toggles flip first); on a text's link (as the text measurer lays
//            the text out) calls its onClickLink; on a list item without a drag calls the list's onClickItem.
// A press that hits nothing stays the game's.

#include <memory>
#include <vector>

#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/ui_transition.h"

namespace engine {
class Input;
}

namespace engine::ui {

using engine::kUiDisplayLayer;
inline constexpr Vec2 kUiDesignSize = {1080.0f, 1920.0f};
inline constexpr float kUiDragThreshold = 16.0f;

class UiButton;
class UiList;
class UiText;
class UiTextMeasurer;

class UiRoot {
 public:
  UiRoot();
  ~UiRoot();
  UiRoot(const UiRoot&) = delete;
  UiRoot& operator=(const UiRoot&) = delete;

  // The size, in pixels, of the screen that Input's positions refer to (1080 × 1920 until a backend sets it; the
  // desktop backend's input is already in those design pixels). Views with relations follow.
  void SetWindowSize(int width, int height);
  Vec2 WindowSize() const { return window_; }
  float Scale() const { return scale_; }
  // The root's size in design pixels.
  Vec2 Size() const { return stage_->Size(); }
  // A screen point as Input gives it (design pixels of the 1080 x 1920 design, y up from its bottom-left corner;
  // the design sits centred in the window, as the scene is drawn) in root space. The root covers the whole
  // window, so on a window of another shape the design's corner is offset inside it.
  Vec2 ScreenToRoot(Vec2 screen) const;

  // Adds a view on top of the others and returns it.
  UiObject* AddView(std::unique_ptr<UiObject> view, bool modal = false);
  // Adds a view under every other one (a scene's own HUD, made while a fade or a popup may already be up) and
  // returns it.
  UiObject* AddBackView(std::unique_ptr<UiObject> view);
  // Adds a top view (see above) and returns it.
  UiObject* AddTopView(std::unique_ptr<UiObject> view, bool captures);
  std::unique_ptr<UiObject> RemoveView(UiObject* view);
  // A visible capturing view is up.
  bool Capturing() const;
  void SetModal(UiObject* view, bool modal);
  bool IsModal(const UiObject* view) const;
  size_t ViewCount() const { return stage_->ChildCount(); }
  UiObject* ViewAt(size_t index) const { return stage_->ChildAt(index); }
  // The container of the views (root space, the root's size).
  UiObject& Stage() { return *stage_; }

  void CollectDrawList(UiDrawList& list) const;
  // Hands every object the root draws, back to front, to `visitor` (see WalkDrawn), the views' own state
  // starting from root space.
  void WalkDrawn(UiDrawnVisitor& visitor) const;
  // The frontmost object that takes a press at this root point; under a modal view that is not hit, the view.
  UiObject* HitTest(Vec2 rootPoint) const;

  void ProcessInput(Input& input);
  void Update(float seconds);
  void SetSoundSink(UiSoundSink sink) { sound_ = std::move(sink); }
  // How texts are laid out for hit-testing their links: the drawing back end's, which must outlive its use here;
  // nullptr for the fixed-width estimate.
  void SetTextMeasurer(UiTextMeasurer* measurer) { measurer_ = measurer; }
  const UiSoundSink& SoundSink() const { return sound_; }

  int displayLayer = kUiDisplayLayer;

 private:
  struct Press {
    bool active = false;
    bool touch = false;
    int finger = -1;
    Vec2 start;
    Vec2 last;
    bool dragging = false;
    UiObject* hit = nullptr;
    UiButton* button = nullptr;
    UiList* list = nullptr;
    UiText* text = nullptr;
    std::weak_ptr<const int> hitLife, buttonLife, listLife, textLife;
  };
  size_t FirstViewIndex(const std::vector<const UiObject*>& views) const;
  bool WithinCapturingView(const UiObject* object) const;
  void CaptureEverything(Input& input);
  bool BeginPress(Vec2 rootPoint);
  void MovePress(Vec2 rootPoint);
  void EndPress(Vec2 rootPoint, bool canceled);

  std::unique_ptr<UiObject> stage_;
  std::vector<const UiObject*> modal_;
  std::vector<const UiObject*> top_;
  std::vector<const UiObject*> capturing_;
  Vec2 window_ = kUiDesignSize;
  float scale_ = 1.0f;
  UiSoundSink sound_;
  UiTextMeasurer* measurer_ = nullptr;
  Press press_;
};

}  // namespace engine::ui
