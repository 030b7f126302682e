/*
 * Two separate left-to-right scanners turn a marked-up UI string into display text: one fills
 * numbered placeholders, the other replaces link tags by their labels and records where each label
 * lies. Whatever a scanner does not recognise is copied through unchanged. Arguments are inserted
 * without being scanned for placeholders again, but link tags inside them count if the result then
 * goes through ParseLinks.
 */
#include "platform/ui/ui_text_markup.h"

#include <cctype>

namespace engine::ui {

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '{') {
      out += text[i++];
      continue;
    }
    const size_t close = text.find('}', i);
    // Only the brace is copied on a mismatch, so a later one can still match: "{a{0}" gives "{a"
    // and then argument 0.
    if (close == std::string_view::npos || close - i > 12) {
      out += text[i++];
      continue;
    }
    const std::string_view inside = text.substr(i + 1, close - i - 1);
    const size_t colon = inside.find(':');
    const std::string_view index = inside.substr(0, colon);
    const std::string_view format = colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
    const bool padded = format.size() >= 2 && (format[0] == 'D' || format[0] == 'd') && AllDigits(format.substr(1));
    // Two digits at most keep std::stoi within range; AllDigits also turns away an empty index.
    if (!AllDigits(index) || index.size() > 2 || (!format.empty() && !padded)) {
      out += text[i++];
      continue;
    }
    const size_t n = size_t(std::stoi(std::string(index)));
    if (n >= args.size()) {
      out.append(text.substr(i, close - i + 1));
    } else {
      std::string value = args[n];
      if (padded) {
        const size_t width = size_t(std::stoi(std::string(format.substr(1, 2))));
        const bool negative = !value.empty() && value[0] == '-';
        // The sign is not counted and stays in front: "-7" with D2 becomes "-07". An argument such
        // as "1.5" is left unpadded.
        if (AllDigits(std::string_view(value).substr(negative ? 1 : 0)) && value.size() - negative < width) {
          value.insert(negative ? 1 : 0, width - (value.size() - negative), '0');
        }
      }
      out += value;
    }
    i = close + 1;
  }
  return out;
}

UiMarkedText ParseLinks(std::string_view text) {
  UiMarkedText out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find("<a ", i);
    if (open == std::string_view::npos) break;
    const size_t tagEnd = text.find('>', open);
    const size_t closeTag = tagEnd == std::string_view::npos ? tagEnd : text.find("</a>", tagEnd);
    const size_t href = text.find("href=", open);
    // An href beyond this tag's '>' belongs to something later. Copying just "<a " lets the search
    // find a link further on.
    if (closeTag == std::string_view::npos || href == std::string_view::npos || href > tagEnd ||
        href + 5 >= tagEnd) {
      out.text.append(text.substr(i, open + 3 - i));
      i = open + 3;
      continue;
    }
    const char quote = text[href + 5];
    std::string url;
    if (quote == '\'' || quote == '"') {
      const size_t end = text.find(quote, href + 6);
      if (end != std::string_view::npos && end < tagEnd) url = std::string(text.substr(href + 6, end - href - 6));
    } else {
      url = std::string(text.substr(href + 5, tagEnd - href - 5));
    }
    out.text.append(text.substr(i, open - i));
    UiLinkSpan span;
    // Offsets count bytes of the output: "Go <a href=x>up</a>" gives the span 3 to 5.
    span.begin = out.text.size();
    out.text.append(text.substr(tagEnd + 1, closeTag - tagEnd - 1));
    span.end = out.text.size();
    span.href = std::move(url);
    out.links.push_back(std::move(span));
    i = closeTag + 4;
  }
  if (i < text.size()) out.text.append(text.substr(i));
  return out;
}

}  // namespace engine::ui
