#pragma once
// A text: a template that may hold "{0}" placeholders and link tags (see ui_text_markup.h), drawn with its style
// inside the box. SetText replaces the template (arguments given by Format stay); Format fills the placeholders.
// `tid` is the translation id the package reader looked up (kept for tools). A press released on a link's label
// calls onClickLink with the link's href.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_object.h"
#include "platform/ui/ui_text_markup.h"
#include "platform/ui/ui_text_measure.h"

namespace engine::ui {

class UiText : public UiObject {
 public:
  UiText() : UiObject(UiKind::Text) {}

  void SetText(std::string text) override;
  std::string Text() const override { return template_; }
  // Fills "{0}", "{1}", ... with these values.
  void Format(std::vector<std::string> args);
  // The final string as drawn (placeholders filled, link tags removed).
  const std::string& DisplayText() const { return run_.text; }
  const std::vector<UiLinkSpan>& Links() const { return run_.links; }

  // The style; its `text` and `links` are kept by SetText and Format.
  const UiTextRun& Run() const { return run_; }
  void SetStyle(const UiTextRun& style);
  void SetColor(Color color) override { run_.color = color; }
  Color GetColor() const override { return run_.color; }

  std::string tid;
  std::function<void(const std::string& href)> onClickLink;
  // The href of the link under a point of the box, or nullptr: the characters laid out by `measurer` as drawn at
  // `pixelsPerUnit` target pixels per box unit.
  const std::string* LinkAt(Vec2 local, UiTextMeasurer& measurer = FixedWidthMeasurer(),
                            float pixelsPerUnit = 1.0f) const;

  void CollectSelf(UiDrawList& list, const UiDrawState& state) const override;

 private:
  void Refresh();

  std::string template_;
  std::vector<std::string> args_;
  UiTextRun run_;
};

}  // namespace engine::ui
