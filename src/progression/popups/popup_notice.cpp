/*
 * Assembles the notice as a small tree: a root-sized component holding the backdrop, then the
 * fixed-size panel with its texts and button on top. The caller receives the finished tree and
 * owns it; no click handler is attached here. FPopup::Awake finds the button by the path
 * "panel.ok", so renaming either part would leave it unwired.
 */
#include "progression/popups/popup_notice.h"

#include <utility>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "progression/screen_ui.h"

namespace Popvale {

namespace {

constexpr engine::Vec2 kPanelSize = {900.0f, 860.0f};
constexpr float kPanelSlice = 64.0f;
constexpr float kMargin = 70.0f;
const engine::Color kInk = {0.42f, 0.23f, 0.09f, 1.0f};
const engine::Color kButtonOutline = {0.11f, 0.42f, 0.11f, 1.0f};

engine::ui::UiText* AddWrappedText(engine::ui::UiObject& parent, std::string name, std::string text, float top,
                                   float height, float fontSize) {
  // Margins on both sides leave a text width of 900 - 2 * 70 = 760.
  engine::ui::UiText* label = screen_ui::AddText(parent, std::move(name), std::move(text), {kMargin, top},
                                                 {kPanelSize.x - 2.0f * kMargin, height}, {fontSize, kInk});
  // The run is copied, changed and set back, so the size and ink passed to AddText are kept.
  engine::ui::UiTextRun style = label->Run();
  style.wrap = true;
  style.bold = false;
  label->SetStyle(style);
  return label;
}

}  // namespace

std::unique_ptr<engine::ui::UiComponent> MakePopupNotice(engine::Vec2 rootSize, const std::string& problem,
                                                         const std::string& note) {
  auto notice = std::make_unique<engine::ui::UiComponent>();
  notice->SetName(kPopupNoticeName);
  notice->SetSize(rootSize);
  notice->SetRelations(engine::ui::kRelateSize);
  screen_ui::AddImage(*notice, "backdrop", "UI_Backdrop", {0.0f, 0.0f}, rootSize)
      ->SetRelations(engine::ui::kRelateSize);

  auto panel = std::make_unique<engine::ui::UiComponent>();
  panel->SetName("panel");
  panel->SetSize(kPanelSize);
  // Centres the panel at once: a 1080 x 1920 root puts it at (90, 530). The relation below covers
  // later resizes.
  panel->SetPosition((rootSize - kPanelSize) * 0.5f);
  panel->SetRelations(engine::ui::kRelateCenter);
  engine::ui::UiImage* back = screen_ui::AddImage(*panel, "bg", "UI_Panel", {0.0f, 0.0f}, kPanelSize);
  back->SetSlice({kPanelSlice, kPanelSlice, kPanelSlice, kPanelSlice});
  screen_ui::AddText(*panel, "title", "A game file is damaged", {kMargin, 60.0f},
                     {kPanelSize.x - 2.0f * kMargin, 100.0f}, {56.0f, kInk});
  AddWrappedText(*panel, "problem", "This window cannot be shown:\n" + problem, 180.0f, 300.0f, 38.0f);
  // The rows are placed by hand: the problem ends at 480, the note spans 490 to 630 and the button
  // 670 to 800, inside the panel's 860. A taller row means moving those under it.
  AddWrappedText(*panel, "note", note, 490.0f, 140.0f, 36.0f);
  screen_ui::AddButton(*panel, "ok", "UI_ButtonGreen", {230.0f, 670.0f}, {440.0f, 130.0f}, "OK",
                       {56.0f, engine::Color::White(), kButtonOutline, 4.0f});
  notice->AddChild(std::move(panel));
  return notice;
}

}  // namespace Popvale
