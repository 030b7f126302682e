/*
 * Shows short-lived score numbers on a layer and reuses their nodes. Show takes an idle entry or
 * makes one, and Advance takes it through a hold and a fade before Return hides it for the next
 * use. The layer owns the nodes; the entries keep plain pointers and the timers, with active
 * telling which are in use. Build must come first, since Show does nothing without a layer.
 */
#include "level/hud/score_text_pool.h"

#include <algorithm>
#include <memory>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_text.h"

namespace Popvale {

namespace {
constexpr engine::Color kFloatingFill = {1.0f, 0.97f, 0.62f, 1.0f};
constexpr engine::Color kFloatingBorder = {0.32f, 0.1f, 0.36f, 1.0f};
// The box of a text, in font sizes.
constexpr float kFloatingBoxWidth = 4.0f;
constexpr float kFloatingBoxHeight = 1.4f;

engine::ui::UiText* MakeFloatingText(engine::ui::UiGroup& node, const char* name, engine::Color color,
                                     engine::Color outline, float outlineWidth, float fontSize) {
  auto text = std::make_unique<engine::ui::UiText>();
  text->SetName(name);
  text->SetSize(node.Size());
  engine::ui::UiTextRun style;
  style.fontSize = fontSize;
  style.color = color;
  style.outline = outline;
  style.outlineWidth = outlineWidth;
  style.bold = true;
  style.align = engine::ui::TextHAlign::Center;
  style.valign = engine::ui::TextVAlign::Middle;
  text->SetStyle(style);
  return static_cast<engine::ui::UiText*>(node.AddChild(std::move(text)));
}
}  // namespace

void ScoreTextPool::Build(engine::ui::UiObject& layer, float fontSize) {
  layer_ = &layer;
  fontSize_ = fontSize;
}

// A new entry is made only when all the others are active, and none is ever removed here, so the
// pool grows to the largest number shown at once and stays there.
ScoreTextPool::ScoreText& ScoreTextPool::Take() {
  for (ScoreText& text : texts_) {
    if (!text.active) return text;
  }
  ScoreText text;
  auto node = std::make_unique<engine::ui::UiGroup>();
  node->SetName("ScoreText");
  node->SetSize({fontSize_ * kFloatingBoxWidth, fontSize_ * kFloatingBoxHeight});
  node->SetTouchable(false);
  // The border: the same number in the border colour with a wide outline, under the number itself.
  text.scoreTextBorder = MakeFloatingText(*node, "scoreTextBorder", kFloatingBorder, kFloatingBorder,
                                          fontSize_ / 5.0f, fontSize_);
  // Added after the border, so the number is drawn over it; both fill the same box and are
  // centred, which keeps them aligned.
  text.scoreText = MakeFloatingText(*node, "scoreText", kFloatingFill, engine::Color::Clear(), 0.0f, fontSize_);
  text.node = static_cast<engine::ui::UiGroup*>(layer_->AddChild(std::move(node)));
  texts_.push_back(text);
  return texts_.back();
}

void ScoreTextPool::Show(int score, engine::Vec2 centre) {
  if (!layer_) return;
  ScoreText& text = Take();
  const std::string number = std::to_string(score);
  text.scoreText->SetText(number);
  text.scoreTextBorder->SetText(number);
  text.node->SetPosition({centre.x - text.node->Size().x * 0.5f, centre.y - text.node->Size().y * 0.5f});
  text.node->SetVisible(true);
  text.accTime = 0.0f;
  // A negative fadeTime means the text is still in its hold; Advance chooses the phase by this
  // sign.
  text.fadeTime = -1.0f;
  text.active = true;
  // Entries are reused in any order, so their place in texts_ says nothing about age; this running
  // number does.
  text.order = shown_++;
  // A reused entry still has the low alpha its last fade left, so it must be made opaque again.
  SetAlpha(text, 1.0f);
}

void ScoreTextPool::SetAlpha(ScoreText& text, float alpha) {
  text.scoreText->SetAlpha(alpha);
  text.scoreTextBorder->SetAlpha(alpha);
}

void ScoreTextPool::Return(ScoreText& text) {
  text.active = false;
  text.fadeTime = -1.0f;
  text.node->SetVisible(false);
}

void ScoreTextPool::Advance(float seconds) {
  for (ScoreText& text : texts_) {
    if (!text.active) continue;
    if (text.fadeTime < 0.0f) {
      text.accTime += seconds;
      if (text.accTime < textDuration) continue;
      // What the step ran past the hold is dropped and the fade starts with the next call. One
      // long frame therefore cannot swallow the fade.
      text.accTime = 0.0f;
      text.fadeTime = 0.0f;
      continue;
    }
    text.fadeTime += seconds;
    if (text.fadeTime >= fadeDuration) {
      Return(text);
    } else {
      // Getting here means fadeTime is below fadeDuration, so with steps that are not negative the
      // divisor is above zero. A quarter of the way through, alpha is 0.75.
      SetAlpha(text, 1.0f - text.fadeTime / fadeDuration);
    }
  }
}

// The nodes stay on the layer, hidden, so the next attempt takes them again instead of making new
// ones.
void ScoreTextPool::Reset() {
  for (ScoreText& text : texts_) {
    if (text.active) Return(text);
  }
}

int ScoreTextPool::ShowingCount() const {
  return int(std::count_if(texts_.begin(), texts_.end(), [](const ScoreText& text) { return text.active; }));
}

std::vector<std::string> ScoreTextPool::ShowingTexts() const {
  std::vector<const ScoreText*> showing;
  for (const ScoreText& text : texts_) {
    if (text.active) showing.push_back(&text);
  }
  // If the first entry is freed and taken again while the second still shows, it holds the newer
  // number; sorting by order puts the older one first.
  std::sort(showing.begin(), showing.end(), [](const ScoreText* a, const ScoreText* b) { return a->order < b->order; });
  std::vector<std::string> numbers;
  for (const ScoreText* text : showing) numbers.push_back(text->scoreText->DisplayText());
  return numbers;
}

}  // namespace Popvale
