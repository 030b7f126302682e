#pragma once
// The floating scores: one number at every bubble that scores, drawn as a border text with the number over it.
// A score text holds for textDuration (1.0 s), then both texts fade to alpha 0 over fadeDuration (0.2 s) and it
// goes back to the pool. The pool makes a new one only when every one it has is showing, so it grows to the most
// ever shown at once and no further.

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine::ui {
class UiGroup;
class UiObject;
class UiText;
}  // namespace engine::ui

namespace Popvale {

class ScoreTextPool {
 public:
  static constexpr float textDuration = 1.0f;
  static constexpr float fadeDuration = 0.2f;

  // The texts go into `layer` (design pixels, y down), each `fontSize` design pixels high.
  void Build(engine::ui::UiObject& layer, float fontSize);
  // ScoreText.Initialize: a text from the pool shows `score` centred on `centre` of the layer.
  void Show(int score, engine::Vec2 centre);
  void Advance(float seconds);
  // Every text back to the pool.
  void Reset();

  int Size() const { return int(texts_.size()); }
  int ShowingCount() const;
  // The numbers showing now, oldest first.
  std::vector<std::string> ShowingTexts() const;

 private:
  struct ScoreText {
    engine::ui::UiGroup* node = nullptr;
    engine::ui::UiText* scoreText = nullptr;
    engine::ui::UiText* scoreTextBorder = nullptr;
    float accTime = 0.0f;
    float fadeTime = -1.0f;  // < 0: not fading
    bool active = false;
    long long order = 0;
  };
  ScoreText& Take();
  void SetAlpha(ScoreText& text, float alpha);
  void Return(ScoreText& text);

  engine::ui::UiObject* layer_ = nullptr;
  float fontSize_ = 40.0f;
  std::vector<ScoreText> texts_;
  long long shown_ = 0;
};

}  // namespace Popvale
