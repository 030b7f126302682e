#pragma once
// Popup: the base of template popups, dialogs made as copies of engine object templates under the scene's canvas
// (PopupManager::OpenPopup). Part of a template, so each subclass derives through ComponentOf:
//   class LevelGoalsPopup : public engine::ComponentOf<LevelGoalsPopup, Popup> { ... };
//
// Creation takes the object's animation state holder (Animator) when it has one, and gives it CloseClip for the
// state "Close" unless the template brings its own; start runs OnOpen.
// Close(): runs OnClose, takes this popup and its own panel off the manager's stacks, then destroys the object at
// once, or, with an animator, fires its state "Close" and destroys the object kCloseSeconds later. Close is
// idempotent.

#include <functional>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace Popvale {

class Popup : public engine::Component {
 public:
  static constexpr float kCloseSeconds = 0.5f;
  static constexpr const char* kCloseState = "Close";
  static constexpr float kCloseScale = 0.8f;
  // Shrinks to kCloseScale and fades out over kCloseSeconds, from where the popup is.
  static engine::AnimatorClip CloseClip();

  engine::Ref<engine::GameObject> ParentScreen;
  std::vector<std::function<void()>> OnOpen;
  std::vector<std::function<void()>> OnClose;
  engine::Animator* animator = nullptr;

  virtual void Close();
  bool IsClosed() const { return closed_; }

  void Awake() override;
  void Start() override;

 private:
  friend class PopupManager;
  engine::Ref<engine::GameObject> panel_;
  bool closed_ = false;
};

}  // namespace Popvale
