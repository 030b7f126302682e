/*
 * Turns the bytes of a string table into a map from id to text and a second map from id to line
 * number, with the problems found on the way. Parse works in stages: a failure in the encoding,
 * XML or root check returns a table without strings, and after those the entries are judged one by
 * one. Load fetches the resource, passes it to Parse and logs the problems. Neither returns null.
 */
#include "platform/ui/ui_string_table.h"

#include "platform/core/problem_lines.h"

#include <algorithm>
#include <pugixml.hpp>

#include "platform/core/log.h"
#include "platform/core/utf8.h"
#include "platform/resources/resources.h"

namespace engine::ui {

UiLineIndex::UiLineIndex(std::string_view text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts_.push_back(i + 1);
  }
}

int UiLineIndex::LineOf(std::ptrdiff_t offset) const {
  if (offset < 0) return 0;
  return int(std::upper_bound(starts_.begin(), starts_.end(), size_t(offset)) - starts_.begin());
}

namespace {

// Appends the text of every text node below `node` in document order, so an element or a comment inside a
// string never cuts it short; `element` is set to the name of the first element met. A walk without recursion,
// so no nesting depth can exhaust the stack.
void AppendText(const pugi::xml_node& node, std::string& text, std::string& element) {
  for (pugi::xml_node at = node.first_child(); at;) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) {
      text += at.value();
    } else if (at.type() == pugi::node_element) {
      // Only the first name is kept, so a string with several elements gives one problem line.
      if (element.empty()) element = at.name();
      if (at.first_child()) {
        at = at.first_child();
        continue;
      }
    }
    while (at != node && !at.next_sibling()) at = at.parent();
    // Being back at `node` means its subtree is done; taking the next sibling from here would run
    // on into the following string.
    if (at == node) break;
    at = at.next_sibling();
  }
}

}  // namespace

std::shared_ptr<UiStringTable> UiStringTable::Parse(std::string_view xml, std::string_view file) {
  auto table = std::make_shared<UiStringTable>();
  const UiLineIndex lines(xml);
  ProblemLines problems(file, table->problems_);
  auto problem = [&](std::ptrdiff_t offset, const std::string& message) {
    problems.Add(lines.LineOf(offset), message);
  };
  // pugixml does not reject malformed UTF-8, so this check has to come before it.
  if (const size_t bad = FirstInvalidUtf8(xml); bad != std::string_view::npos) {
    problem(std::ptrdiff_t(bad), NotUtf8Problem(xml, bad) + "; the table is not used");
    return table;
  }
  pugi::xml_document doc;
  // The encoding is named so that pugixml converts nothing: its offsets then count bytes of `xml`,
  // as `lines` does.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    problem(parsed.offset, std::string("not well-formed XML: ") + parsed.description());
    return table;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "resources") {
    problem(root.offset_debug(), "the root element must be <resources>, not <" + std::string(root.name()) + ">");
    return table;
  }
  table->language_ = root.attribute("language").as_string();
  for (const pugi::xml_node node : root.children()) {
    if (node.type() != pugi::node_element) continue;
    if (std::string_view(node.name()) != "string") {
      problem(node.offset_debug(), "unknown element <" + std::string(node.name()) + "> (expected <string>)");
      continue;
    }
    const std::string name = node.attribute("name").as_string();
    if (name.empty()) {
      problem(node.offset_debug(), "a <string> without a name");
      continue;
    }
    // Counts kept strings, so skipped entries use up no room; at the limit the next named string
    // ends the loop, even a duplicate.
    if (table->strings_.size() >= kMaxStrings) {
      problem(node.offset_debug(), "more than " + std::to_string(kMaxStrings) + " strings; the rest are ignored");
      break;
    }
    std::string text;
    std::string element;
    AppendText(node, text, element);
    if (!element.empty()) {
      problem(node.offset_debug(), "the string \"" + name + "\" holds the element <" + element +
                                       ">; its text is read as plain text (write markup escaped, as &lt;" + element +
                                       "&gt;)");
    }
    // Measured in bytes after entities are decoded: 65536 still fits, 65537 does not.
    if (text.size() > kMaxTextBytes) {
      problem(node.offset_debug(),
              "the string \"" + name + "\" is longer than " + std::to_string(kMaxTextBytes) + " bytes; ignored");
      continue;
    }
    if (!table->strings_.emplace(name, std::move(text)).second) {
      problem(node.offset_debug(), "the string \"" + name + "\" is given twice; the first one is kept");
      continue;
    }
    // Reached only when the string was stored, so both maps hold the same ids.
    table->lines_.emplace(name, lines.LineOf(node.offset_debug()));
  }
  return table;
}

std::shared_ptr<UiStringTable> UiStringTable::Load(const Resources& resources, std::string_view name) {
  const TextResource text = resources.ReadText(name);
  if (!text.ok) {
    auto table = std::make_shared<UiStringTable>();
    table->problems_.push_back(std::string(name) + ": " + text.reason);
    Log::Error("UI string table " + table->problems_.back());
    return table;
  }
  auto table = Parse(text.text, std::string(name) + ".xml");
  for (const std::string& line : table->problems_) Log::Error("UI string table " + line);
  return table;
}

const std::string* UiStringTable::Find(std::string_view id) const {
  const auto found = strings_.find(id);
  // The pointer leads into the map, so the table must outlive its use.
  return found == strings_.end() ? nullptr : &found->second;
}

int UiStringTable::LineOf(std::string_view id) const {
  const auto found = lines_.find(id);
  return found == lines_.end() ? 0 : found->second;
}

}  // namespace engine::ui
