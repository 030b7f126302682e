#pragma once
// The small markup of UI texts: "{0}" placeholders and `<a href='…'>…</a>` link tags.
//
// Placeholders: "{n}" (n = 0..99) is replaced by argument n; "{n:Dk}" pads a whole-number argument with leading
// zeros to k digits ("{0:D2}" with "7" gives "07"). A placeholder without an argument, and any other brace, stay as
// written. Links: after the placeholders are filled, each `<a href='URL'>label</a>` (single or double quotes)
// becomes its label, recorded as a UiLinkSpan over the label's bytes. A tag that does not close stays as text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_draw_list.h"

namespace engine::ui {

std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& args);

struct UiMarkedText {
  std::string text;
  std::vector<UiLinkSpan> links;
};
UiMarkedText ParseLinks(std::string_view text);

}  // namespace engine::ui
