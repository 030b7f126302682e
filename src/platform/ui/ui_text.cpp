/*
 * Keeps the template and its arguments apart from run_, the text as drawn. SetText and Format
 * change one source each and call Refresh, which rebuilds the text and link spans together; LinkAt
 * and CollectSelf read only that result.
 */
#include "platform/ui/ui_text.h"

#include "platform/ui/ui_image.h"

namespace engine::ui {

void UiText::SetText(std::string text) {
  template_ = std::move(text);
  Refresh();
}

void UiText::Format(std::vector<std::string> args) {
  args_ = std::move(args);
  Refresh();
}

// The current text and links are set aside and put back, as the assignment replaces the whole run.
void UiText::SetStyle(const UiTextRun& style) {
  std::string text = std::move(run_.text);
  std::vector<UiLinkSpan> links = std::move(run_.links);
  run_ = style;
  run_.text = std::move(text);
  run_.links = std::move(links);
}

void UiText::Refresh() {
  // Placeholders are filled before links are parsed, so link offsets count in the final text and a
  // tag inside an argument works too. Without arguments a "{0}" stays in the text.
  UiMarkedText marked = ParseLinks(args_.empty() ? std::string_view(template_) : FillPlaceholders(template_, args_));
  run_.text = std::move(marked.text);
  run_.links = std::move(marked.links);
}

const std::string* UiText::LinkAt(Vec2 local, UiTextMeasurer& measurer, float pixelsPerUnit) const {
  if (run_.links.empty()) return nullptr;
  const size_t at = CharacterAt(measurer, run_, Size(), pixelsPerUnit, local);
  if (at == std::string::npos) return nullptr;
  for (const UiLinkSpan& link : run_.links) {
    // The end is exclusive: a link from 4 to 7 covers characters 4, 5 and 6.
    if (at >= link.begin && at < link.end) return &link.href;
  }
  return nullptr;
}

void UiText::CollectSelf(UiDrawList& list, const UiDrawState& state) const {
  if (run_.text.empty()) return;
  UiDrawItem& item = list.emplace_back();
  item.kind = UiDrawItem::Kind::Text;
  item.transform = state.transform;
  item.size = Size();
  item.clip = state.clip;
  item.text = run_;
  // The shading goes into the item's copy, so run_ keeps the unshaded colours for the next frame.
  item.text.color = ShadeColor(run_.color, state);
  item.text.outline = ShadeColor(run_.outline, state);
}

}  // namespace engine::ui
