/*
 * Reads a UI package's XML into a UiPackageDesc and records mistakes as problem lines, keeping
 * what can still be used. Read checks the encoding, the XML and the root element and gives up at
 * once if one of them is wrong. After that ReadItem, ReadNode and ReadElements go down the tree,
 * filling each node description in place before it is moved into its owner. Checks that depend on
 * names wait: transition targets until a component's children are read, item references until the
 * items are. One reader serves one package.
 */
#include "platform/ui/ui_package_reader.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/core/problem_lines.h"
#include "platform/core/utf8.h"
#include "platform/ui/ui_attribute_values.h"
#include "platform/ui/ui_string_table.h"

namespace engine::ui {

namespace {

using Names = std::vector<std::string_view>;

// CheckAttributes accepts only what these lists name. An attribute that is read further down but
// left out here would take effect and still be reported as unknown, so a new one needs an entry
// here as well as a line in the reader of its kind.
const Names kPlacement = {"name", "pos", "size", "pivot", "scale", "rotation", "alpha", "visible", "touchable",
                              "relate"};
const Names kImageAttributes = {"sprite", "slice", "color"};
const Names kTextAttributes = {"text",    "tid",           "font-size", "color", "align", "valign",
                                   "outline", "outline-width", "wrap",      "bold"};
const Names kButtonAttributes = {"src", "mode", "selected", "greyed", "pressed", "title", "icon", "tid"};
const Names kLoaderAttributes = {"url", "fill", "color"};
const Names kListAttributes = {"item", "layout", "columns", "gap", "scroll", "padding"};
const Names kGraphAttributes = {"color"};
const Names kComponentAttributes = {"src"};
const Names kWhenAttributes = {"controller", "page",  "visible", "pos",    "size",   "scale",  "rotation",
                                   "alpha",      "color", "text",    "sprite", "url",    "greyed", "touchable"};

bool Among(std::string_view name, const Names& names) { return std::find(names.begin(), names.end(), name) != names.end(); }

// Nullopt makes ReadElements report the element as unknown, so a new UiKind cannot be used in a
// package until its element name is added here.
std::optional<UiKind> ChildKind(std::string_view element) {
  if (element == "image") return UiKind::Image;
  if (element == "text") return UiKind::Text;
  if (element == "button") return UiKind::Button;
  if (element == "loader") return UiKind::Loader;
  if (element == "list") return UiKind::List;
  if (element == "graph") return UiKind::Graph;
  if (element == "component") return UiKind::Component;
  if (element == "group") return UiKind::Group;
  return std::nullopt;
}

// A group holds children but has no controllers. It therefore does not count as an enclosing
// component, and a when element inside a group finds its controller in the component around that
// group.
bool IsContainer(UiKind kind) { return kind == UiKind::Component || kind == UiKind::Button || kind == UiKind::Group; }
bool HasControllers(UiKind kind) { return kind == UiKind::Component || kind == UiKind::Button; }

std::vector<std::string> SplitWords(std::string_view text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  // A missing separator gives npos, which is cut to the text's size; start then passes the size
  // and ends the loop. Splitting "up, down,,over" at commas gives up, down and over, as words are
  // trimmed and blank ones dropped.
  while (start <= text.size()) {
    const size_t end = std::min(text.find(separator, start), text.size());
    std::string word(text.substr(start, end - start));
    // For a blank word this erase gets npos and removes everything. In the next line npos + 1 then
    // wraps to 0, which is a valid position even in an empty string.
    word.erase(0, word.find_first_not_of(" \t\r\n"));
    word.erase(word.find_last_not_of(" \t\r\n") + 1);
    if (!word.empty()) out.push_back(std::move(word));
    start = end + 1;
  }
  return out;
}

class PackageReader {
 public:
  PackageReader(std::string_view xml, std::string_view resource, const UiReadOptions& options)
      : xml_(xml),
        lines_(xml),
        options_(options),
        desc_(std::make_shared<UiPackageDesc>()),
        problems_(std::string(resource) + ".xml", desc_->problems) {
    desc_->resource = std::string(resource);
    desc_->file = desc_->resource + ".xml";
    // The expected name is what follows the last slash, so "UI/Win" gives "Win". It is set as the
    // package's name right away, so that a description returned early still carries one.
    const size_t slash = resource.rfind('/');
    expectedName_ = std::string(slash == std::string_view::npos ? resource : resource.substr(slash + 1));
    desc_->name = expectedName_;
  }

  std::shared_ptr<UiPackageDesc> Read() {
    // The encoding is checked before parsing, because the parser is told to take the bytes as
    // UTF-8. A failure here or in the next two checks gives back a description without items and
    // with a problem line, not a null pointer.
    if (const size_t bad = FirstInvalidUtf8(xml_); bad != std::string_view::npos) {
      ProblemAt(std::ptrdiff_t(bad), NotUtf8Problem(xml_, bad) + "; the package is not used");
      return desc_;
    }
    pugi::xml_document doc;
    // Naming the encoding keeps pugixml from guessing and converting it. The offsets it reports
    // then count bytes of xml_, which is what lines_ turns into line numbers.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
      ProblemAt(parsed.offset, std::string("not well-formed XML: ") + parsed.description());
      return desc_;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "package") {
      Problem(root, "the root element must be <package>, not <" + std::string(root.name()) + ">");
      return desc_;
    }
    CheckAttributes(root, {"name", "id"}, {});
    // The name in the file only serves the comparison. After a mismatch, or when it is missing,
    // the expected name is put back, and CheckReference uses that name to recognise addresses into
    // this package.
    desc_->name = root.attribute("name").as_string();
    desc_->id = root.attribute("id").as_string();
    if (desc_->name != expectedName_) {
      Problem(root, "the package is named \"" + desc_->name + "\" but its file is \"" + expectedName_ + "\"");
      desc_->name = expectedName_;
    }
    // The id may be left out. Eight characters are expected because CheckReference cuts an id
    // address at that position.
    if (!desc_->id.empty() && desc_->id.size() != 8) {
      Problem(root, "the package id \"" + desc_->id + "\" must have 8 characters");
    }
    for (const pugi::xml_node node : root.children()) {
      if (node.type() != pugi::node_element) continue;
      // At the element limit the items already read are kept, and their references are still
      // checked below.
      if (!Count(node)) break;
      ReadItem(node);
    }
    CheckItemReferences();
    return desc_;
  }

 private:
  int Line(const pugi::xml_node& node) const { return lines_.LineOf(node.offset_debug()); }
  void ProblemAt(std::ptrdiff_t offset, const std::string& message) { problems_.Add(lines_.LineOf(offset), message); }
  void Problem(const pugi::xml_node& node, const std::string& message) { ProblemAt(node.offset_debug(), message); }
  static std::string Tag(const pugi::xml_node& node) {
    const std::string name = node.attribute("name").as_string();
    // Built by appending: GCC 12 misreads a literal + temporary string chain here.
    std::string tag = "<";
    tag.append(node.name());
    if (!name.empty()) tag.append(" name=\"").append(name).append("\"");
    return tag.append(">");
  }

  // A text attribute, or nothing when it is absent or longer than a string table may hold (then one line).
  std::optional<std::string> Text(const pugi::xml_node& node, const std::string& attribute) {
    // The limit counts UTF-8 bytes, so text outside ASCII reaches it with fewer characters.
    // Callers treat an overlong value like an absent one: a text node falls back to the empty
    // string and a button keeps its title unset.
    const pugi::xml_attribute value = node.attribute(attribute.c_str());
    if (!value) return std::nullopt;
    std::string text = value.as_string();
    if (text.size() > UiStringTable::kMaxTextBytes) {
      Problem(node, Tag(node) + ": the " + attribute + " is longer than " +
                        std::to_string(UiStringTable::kMaxTextBytes) + " bytes; ignored");
      return std::nullopt;
    }
    return text;
  }

  // The limit covers the whole package at every depth, since nodes_ is not reset between items.
  // The problem is reported only when the count is exactly one over; later calls return false
  // silently, so the nested readers can unwind without repeating it. Call this once for an
  // element, before reading its contents.
  bool Count(const pugi::xml_node& node) {
    if (++nodes_ <= kUiMaxNodes) return true;
    if (nodes_ == kUiMaxNodes + 1) {
      Problem(node, "more than " + std::to_string(kUiMaxNodes) + " elements; the rest of the package is ignored");
    }
    return false;
  }

  // An unknown attribute is reported but does not cost the element its other values. The three
  // lists let a caller join shared, kind-specific and extra names without building a combined one.
  void CheckAttributes(const pugi::xml_node& node, const Names& first, const Names& second, const Names& third = {}) {
    for (const pugi::xml_attribute a : node.attributes()) {
      const std::string_view name = a.name();
      if (!Among(name, first) && !Among(name, second) && !Among(name, third)) {
        Problem(node, Tag(node) + ": unknown attribute " + std::string(name));
      }
    }
  }

  // Reads an attribute with `parse`; a value it refuses is a problem and leaves `out` as it was.
  template <class T, class Parse>
  bool Value(const pugi::xml_node& node, const char* attribute, T& out, Parse parse, std::string_view expected) {
    // False means either absent or refused, and only a refusal leaves a problem line. T may itself
    // be an optional, as a node's color is: it stays empty until a valid value arrives, so "not
    // given" remains distinct from any colour.
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return false;
    const auto value = parse(std::string_view(a.value()));
    if (!value) {
      Problem(node, Tag(node) + ": " + attribute + "=\"" + a.value() + "\" is not " + std::string(expected));
      return false;
    }
    out = *value;
    return true;
  }

  template <class T>
  bool Choice(const pugi::xml_node& node, const char* attribute, T& out,
              std::initializer_list<std::pair<std::string_view, T>> choices) {
    // The match is exact, upper and lower case included. An absent attribute returns false without
    // a problem, which ReadTrack has to allow for. A refusal names the choices, so align="middle"
    // is reported as not one of left|center|right.
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) return false;
    for (const auto& [name, value] : choices) {
      if (name == a.value()) {
        out = value;
        return true;
      }
    }
    std::string list;
    for (const auto& choice : choices) {
      if (!list.empty()) list.push_back('|');
      list.append(choice.first);
    }
    Problem(node, Tag(node) + ": " + attribute + "=\"" + a.value() + "\" is not one of " + list);
    return false;
  }

  static auto Coordinates() {
    return [](std::string_view t) { return ParsePair(t, -kUiMaxCoordinate, kUiMaxCoordinate); };
  }
  // Sizes share the upper bound of positions but start at zero, so "-10,20" can be a position and
  // not a size.
  static auto Sizes() {
    return [](std::string_view t) { return ParsePair(t, 0.0f, kUiMaxCoordinate); };
  }

  void ReadItem(const pugi::xml_node& node) {
    const std::string_view element = node.name();
    UiItemDesc item;
    item.name = node.attribute("name").as_string();
    item.id = node.attribute("id").as_string();
    item.line = Line(node);
    if (element != "component" && element != "sprite") {
      Problem(node, "unknown element <" + std::string(element) + "> (a package holds <component> and <sprite>)");
      return;
    }
    if (item.name.empty()) {
      Problem(node, Tag(node) + ": an item needs a name");
      return;
    }
    // The first item of a name wins. The new item joins desc_->items only at the end of this
    // method, so the search cannot find the item being read.
    if (desc_->FindItem(item.name)) {
      Problem(node, Tag(node) + ": the item name \"" + item.name + "\" is taken; this one is skipped");
      return;
    }
    // A bad id costs only the id: the item stays and can still be named by its name. Seven
    // characters here and eight in the package id make up the fifteen that CheckReference looks
    // for.
    if (!item.id.empty() && (item.id.size() != 7 || desc_->FindItemById(item.id))) {
      Problem(node, Tag(node) + ": the item id \"" + item.id + "\" must have 7 characters and be unique; dropped");
      item.id.clear();
    }
    if (element == "sprite") {
      CheckAttributes(node, {"name", "id", "sprite", "size", "slice", "color"}, {});
      item.isSprite = true;
      // A sprite item is stored as a single image node, so code that walks the items finds a root
      // node in both sorts. It does not pass through ReadNode, which is why its few attributes are
      // read here.
      item.root.kind = UiKind::Image;
      item.root.name = item.name;
      item.root.line = item.line;
      item.root.sprite = node.attribute("sprite").as_string();
      Value(node, "size", item.root.size, Sizes(), "a size \"w,h\" within bounds");
      ReadSlice(node, item.root);
      Value(node, "color", item.root.color, ParseColor, "a colour #RRGGBB or #RRGGBBAA");
      // This only reports; an item whose sprite is missing or unknown is still added.
      CheckSprite(node, item.root.sprite);
    } else {
      item.root.kind = UiKind::Component;
      // Depth 1 stands for the item's root, and nested children count up from there. When the root
      // is refused, the item is not added at all.
      if (!ReadNode(node, item.root, 1)) return;
      // A pos on the item's own element is accepted and checked, then dropped, so the root of an
      // item starts at the origin.
      item.root.pos = {0.0f, 0.0f};
    }
    desc_->items.push_back(std::move(item));
  }

  void ReadSlice(const pugi::xml_node& node, UiNodeDesc& out) {
    std::array<float, 4> insets{};
    if (Value(node, "slice", insets, [](std::string_view t) { return ParseQuad(t, 0.0f, kUiMaxCoordinate); },
              "four insets \"l,t,r,b\" within bounds")) {
      // The attribute is written left, top, right, bottom, but the border is filled left, bottom,
      // right, top: "1,2,3,4" is stored as 1, 4, 3, 2. The padding of a list keeps the written
      // order, so the two must not be mixed up.
      out.slice = {insets[0], insets[3], insets[2], insets[1]};
    }
  }

  void CheckSprite(const pugi::xml_node& node, const std::string& sprite) {
    if (sprite.empty()) {
      // Without a spriteExists callback an empty name is the only thing reported, and other names
      // go unchecked.
      Problem(node, Tag(node) + ": no sprite given");
    } else if (options_.spriteExists && !options_.spriteExists(sprite)) {
      Problem(node, Tag(node) + ": there is no sprite \"" + sprite + "\" in the art");
    }
  }

  std::optional<std::string> Translated(const std::string& tid) const {
    // Nothing comes back when the id is empty, no table was given or the table lacks the id;
    // callers then keep the text written in the package. The string is copied out of the table.
    if (tid.empty() || !options_.translation) return std::nullopt;
    const std::string* text = options_.translation->Find(tid);
    return text ? std::optional<std::string>(*text) : std::nullopt;
  }

  // Reads one child (or an item's root component); false when it must be left out.
  bool ReadNode(const pugi::xml_node& node, UiNodeDesc& out, int depth) {
    // Testing the depth before anything is read is what ends the recursion through ReadBody and
    // ReadElements. The children of a refused node are neither visited nor counted.
    if (depth > kUiMaxDepth) {
      Problem(node, Tag(node) + ": nested deeper than " + std::to_string(kUiMaxDepth) + " levels; left out");
      return false;
    }
    out.name = node.attribute("name").as_string();
    out.line = Line(node);
    // A nameless node is reported but kept. The sibling check in ReadElements skips empty names,
    // so several of them are not called duplicates as well.
    if (out.name.empty()) Problem(node, Tag(node) + ": a child needs a name");
    Names own = {};
    switch (out.kind) {
      case UiKind::Image: own = kImageAttributes; break;
      case UiKind::Text: own = kTextAttributes; break;
      case UiKind::Button: own = kButtonAttributes; break;
      case UiKind::Loader: own = kLoaderAttributes; break;
      case UiKind::List: own = kListAttributes; break;
      case UiKind::Graph: own = kGraphAttributes; break;
      case UiKind::Component: own = kComponentAttributes; break;
      case UiKind::Group: break;
    }
    // The id attribute belongs to items, so it is accepted at depth 1 and reported on nested
    // children.
    CheckAttributes(node, kPlacement, own, depth == 1 ? Names{"id"} : Names{});
    ReadPlacement(node, out);
    // The kind's own values have to be read before the body, because ReadElements looks at src to
    // decide whether children are allowed.
    ReadOwnValues(node, out);
    ReadBody(node, out, depth);
    return true;
  }

  // A refused or absent value leaves the default of UiNodeDesc in place: a bad pivot stays at
  // 0.5,0.5 and a bad scale at 1,1.
  void ReadPlacement(const pugi::xml_node& node, UiNodeDesc& out) {
    Value(node, "pos", out.pos, Coordinates(), "a position \"x,y\" within bounds");
    Value(node, "size", out.size, Sizes(), "a size \"w,h\" within bounds");
    Value(node, "pivot", out.pivot, [](std::string_view t) { return ParsePair(t, -100.0f, 100.0f); },
          "a pivot \"px,py\"");
    Value(node, "scale", out.scale, [](std::string_view t) { return ParsePair(t, -kUiMaxScale, kUiMaxScale); },
          "a scale \"sx,sy\" within bounds");
    // The bounds allow a hundred full turns either way (36000 / 360).
    Value(node, "rotation", out.rotation, [](std::string_view t) { return ParseNumber(t, -36000.0f, 36000.0f); },
          "an angle in degrees");
    Value(node, "alpha", out.alpha, [](std::string_view t) { return ParseNumber(t, 0.0f, 1.0f); },
          "an alpha from 0 to 1");
    Value(node, "visible", out.visible, ParseFlag, "true or false");
    Value(node, "touchable", out.touchable, ParseFlag, "true or false");
    Value(node, "relate", out.relations, ParseRelations, "a list of relations (width height size center-x ...)");
  }

  void ReadOwnValues(const pugi::xml_node& node, UiNodeDesc& out) {
    const char* colourText = "a colour #RRGGBB or #RRGGBBAA";
    switch (out.kind) {
      case UiKind::Image:
        out.sprite = node.attribute("sprite").as_string();
        CheckSprite(node, out.sprite);
        ReadSlice(node, out);
        Value(node, "color", out.color, ParseColor, colourText);
        break;
      case UiKind::Text: {
        out.text = Text(node, "text").value_or("");
        out.tid = node.attribute("tid").as_string();
        // The translation overwrites the written text only when the table knows the id. With
        // text="Play" and an unknown tid, "Play" stays.
        if (auto text = Translated(out.tid)) out.text = std::move(*text);
        Value(node, "font-size", out.style.fontSize,
              [](std::string_view t) { return ParseNumber(t, 1.0f, kUiMaxFontSize); }, "a font size from 1 to 1000");
        Value(node, "color", out.style.color, ParseColor, colourText);
        Value(node, "outline", out.style.outline, ParseColor, colourText);
        Value(node, "outline-width", out.style.outlineWidth,
              [](std::string_view t) { return ParseNumber(t, 0.0f, 100.0f); }, "a width from 0 to 100");
        Choice(node, "align", out.style.align,
               {{"left", TextHAlign::Left}, {"center", TextHAlign::Center}, {"right", TextHAlign::Right}});
        Choice(node, "valign", out.style.valign,
               {{"top", TextVAlign::Top}, {"middle", TextVAlign::Middle}, {"bottom", TextVAlign::Bottom}});
        Value(node, "wrap", out.style.wrap, ParseFlag, "true or false");
        Value(node, "bold", out.style.bold, ParseFlag, "true or false");
        break;
      }
      case UiKind::Button: {
        out.src = node.attribute("src").as_string();
        Choice(node, "mode", out.mode, {{"push", UiButtonMode::Push}, {"toggle", UiButtonMode::Toggle}});
        Value(node, "selected", out.selected, ParseFlag, "true or false");
        Value(node, "greyed", out.greyed, ParseFlag, "true or false");
        Choice(node, "pressed", out.pressedLook,
               {{"darken", UiPressedLook::Darken}, {"scale", UiPressedLook::Scale}, {"none", UiPressedLook::None}});
        // Title and icon are optionals: an absent attribute leaves them empty, while icon=""
        // stores an empty string, so the two cases stay distinct. A translation found below
        // replaces the title even when one is written here.
        if (auto title = Text(node, "title")) out.title = std::move(*title);
        if (node.attribute("icon")) out.icon = node.attribute("icon").as_string();
        out.tid = node.attribute("tid").as_string();
        if (auto text = Translated(out.tid)) out.title = std::move(*text);
        break;
      }
      case UiKind::Loader:
        out.url = node.attribute("url").as_string();
        Choice(node, "fill", out.fill, {{"scale", UiFill::Scale}, {"stretch", UiFill::Stretch}, {"none", UiFill::None}});
        Value(node, "color", out.color, ParseColor, colourText);
        break;
      case UiKind::List:
        out.itemUrl = node.attribute("item").as_string();
        Choice(node, "layout", out.layout,
               {{"column", UiListLayout::Column}, {"row", UiListLayout::Row}, {"grid", UiListLayout::Grid}});
        Value(node, "columns", out.columns, [](std::string_view t) { return ParseWhole(t, 1, kUiMaxColumns); },
              "a whole number from 1 to 100");
        Value(node, "gap", out.gap, [](std::string_view t) { return ParseNumber(t, 0.0f, kUiMaxCoordinate); },
              "a gap within bounds");
        Choice(node, "scroll", out.scroll,
               {{"vertical", UiScroll::Vertical}, {"horizontal", UiScroll::Horizontal}, {"none", UiScroll::None}});
        {
          // The block gives p a scope of its own, because C++ does not let the case labels below
          // jump past an initialised variable.
          std::array<float, 4> p{};
          if (Value(node, "padding", p, [](std::string_view t) { return ParseQuad(t, 0.0f, kUiMaxCoordinate); },
                    "four paddings \"l,t,r,b\" within bounds")) {
            out.padding = {p[0], p[1], p[2], p[3]};
          }
        }
        break;
      case UiKind::Graph: Value(node, "color", out.color, ParseColor, colourText); break;
      case UiKind::Component: out.src = node.attribute("src").as_string(); break;
      case UiKind::Group: break;
    }
  }

  void ReadBody(const pugi::xml_node& node, UiNodeDesc& out, int depth) {
    // A node's <when> names a controller of the component it is declared in, not one of its own.
    const UiNodeDesc* enclosing = componentStack_.empty() ? nullptr : componentStack_.back();
    // The node is pushed only after enclosing has been taken. For a button inside a component, the
    // button's own when elements thus use the component's controllers, while those of its children
    // use the button's. At an item's root the stack is empty, so enclosing is null and a when
    // element there finds no controller.
    if (HasControllers(out.kind)) componentStack_.push_back(&out);
    ReadElements(node, out, depth, enclosing);
    if (HasControllers(out.kind)) {
      componentStack_.pop_back();
      // The targets can be checked only now, because a transition may be written before the
      // children it names.
      CheckTargets(out);
    }
  }

  void ReadElements(const pugi::xml_node& node, UiNodeDesc& out, int depth, const UiNodeDesc* enclosing) {
    bool childSeen = false;
    for (const pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      // Running into the limit ends this node early but keeps the children read so far.
      if (!Count(child)) return;
      const std::string_view element = child.name();
      // An element that does not fit the node's kind, such as a controller in a group or a child
      // inside an image, fails the conditions of its branch and ends in the last one as unknown.
      if (element == "when") {
        ReadWhen(child, out, enclosing);
      } else if (element == "controller" && HasControllers(out.kind)) {
        // The controller is still read. The order matters because ReadWhen looks names up as it
        // goes: a child written earlier cannot refer to a controller that comes after it.
        if (childSeen) Problem(child, Tag(child) + ": controllers come before the children of their component");
        ReadController(child, out);
      } else if (element == "transition" && HasControllers(out.kind)) {
        ReadTransition(child, out);
      } else if (element == "item" && out.kind == UiKind::List) {
        CheckAttributes(child, {"name"}, {});
        if (int(out.listItems.size()) >= kUiMaxListItems) {
          Problem(child, "more than " + std::to_string(kUiMaxListItems) + " list items; the rest are ignored");
        } else {
          out.listItems.push_back(child.attribute("name").as_string());
        }
      } else if (const auto kind = ChildKind(element); kind && IsContainer(out.kind)) {
        if (!out.src.empty()) {
          Problem(child, Tag(child) + ": a component with src has no children of its own; left out");
          continue;
        }
        UiNodeDesc desc;
        desc.kind = *kind;
        if (!ReadNode(child, desc, depth + 1)) continue;
        // A clash is reported but both children are kept. In the built tree GetChild returns the
        // first one with the name.
        if (!desc.name.empty() && std::any_of(out.children.begin(), out.children.end(),
                                              [&](const UiNodeDesc& c) { return c.name == desc.name; })) {
          Problem(child, Tag(child) + ": the name \"" + desc.name + "\" is taken among its siblings");
        }
        childSeen = true;
        out.children.push_back(std::move(desc));
      } else {
        Problem(child, "unknown element <" + std::string(element) + "> inside " + Tag(node));
      }
    }
  }

  void ReadController(const pugi::xml_node& node, UiNodeDesc& out) {
    CheckAttributes(node, {"name", "pages", "selected"}, {});
    UiControllerDesc c;
    c.name = node.attribute("name").as_string();
    c.line = Line(node);
    // A page's place in this list is its index: "up, down" makes up page 0 and down page 1.
    c.pages = SplitWords(node.attribute("pages").as_string(), ',');
    if (c.name.empty() || c.pages.empty()) {
      Problem(node, Tag(node) + ": a controller needs a name and pages; left out");
      return;
    }
    if (int(c.pages.size()) > kUiMaxPages) {
      Problem(node, Tag(node) + ": more than " + std::to_string(kUiMaxPages) + " pages; left out");
      return;
    }
    // The range follows from the pages just read, so with three of them 0 to 2 is accepted. The
    // empty list was refused above; it would have made the upper bound -1. A refused value leaves
    // page 0 selected.
    Value(node, "selected", c.selected, [&](std::string_view t) { return ParseWhole(t, 0, int(c.pages.size()) - 1); },
          "a page index of the controller");
    // The first controller of a name wins. Those already stored keep their places, which matters
    // because a UiWhenDesc refers to its controller by index.
    for (const UiControllerDesc& other : out.controllers) {
      if (other.name == c.name) {
        Problem(node, Tag(node) + ": the controller name is taken; left out");
        return;
      }
    }
    out.controllers.push_back(std::move(c));
  }

  void ReadWhen(const pugi::xml_node& node, UiNodeDesc& out, const UiNodeDesc* owner) {
    CheckAttributes(node, kWhenAttributes, {});
    const std::string controllerName = node.attribute("controller").as_string();
    int controller = -1;
    if (owner) {
      for (size_t i = 0; i < owner->controllers.size(); ++i) {
        if (owner->controllers[i].name == controllerName) controller = int(i);
      }
    }
    // This also covers a missing owner, so owner can be used without a check from here on.
    if (controller < 0) {
      Problem(node, "<when controller=\"" + controllerName + "\">: no such controller in the enclosing component");
      return;
    }
    const UiControllerDesc& c = owner->controllers[size_t(controller)];
    UiWhenDesc when;
    when.controller = controller;
    when.line = Line(node);
    when.pages.assign(c.pages.size(), false);
    // Pages are separated by blanks, and each is a name or an index. With the pages up, down and
    // over, page="over 0" sets the flags of 0 and 2.
    for (const std::string& page : SplitWords(node.attribute("page").as_string(), ' ')) {
      auto named = std::find(c.pages.begin(), c.pages.end(), page);
      const auto index = ParseWhole(page, 0, int(c.pages.size()) - 1);
      // The name is tried before the index, so a page that is itself called "2" is found by its
      // name, wherever it stands in the list.
      if (named != c.pages.end()) {
        when.pages[size_t(named - c.pages.begin())] = true;
      } else if (index) {
        when.pages[size_t(*index)] = true;
      } else {
        // An unknown page costs only itself; the flags already set and the values below are kept.
        Problem(node, "<when controller=\"" + controllerName + "\">: no page \"" + page + "\"");
      }
    }
    // Attributes that are absent or refused leave their entry in the set as it began, so the
    // description carries only the values the element really gives.
    UiPropertySet& v = when.values;
    const char* colourText = "a colour #RRGGBB or #RRGGBBAA";
    Value(node, "visible", v.visible, ParseFlag, "true or false");
    Value(node, "pos", v.pos, Coordinates(), "a position \"x,y\" within bounds");
    Value(node, "size", v.size, Sizes(), "a size \"w,h\" within bounds");
    Value(node, "scale", v.scale, [](std::string_view t) { return ParsePair(t, -kUiMaxScale, kUiMaxScale); },
          "a scale within bounds");
    Value(node, "rotation", v.rotation, [](std::string_view t) { return ParseNumber(t, -36000.0f, 36000.0f); },
          "an angle");
    Value(node, "alpha", v.alpha, [](std::string_view t) { return ParseNumber(t, 0.0f, 1.0f); }, "from 0 to 1");
    Value(node, "color", v.color, ParseColor, colourText);
    if (auto text = Text(node, "text")) v.text = std::move(*text);
    if (node.attribute("sprite")) {
      v.sprite = node.attribute("sprite").as_string();
      CheckSprite(node, *v.sprite);
    }
    if (node.attribute("url")) v.url = node.attribute("url").as_string();
    Value(node, "greyed", v.greyed, ParseFlag, "true or false");
    Value(node, "touchable", v.touchable, ParseFlag, "true or false");
    out.whens.push_back(std::move(when));
  }

  void ReadTransition(const pugi::xml_node& node, UiNodeDesc& out) {
    CheckAttributes(node, {"name"}, {});
    auto t = std::make_shared<UiTransitionDesc>();
    t->name = node.attribute("name").as_string();
    t->line = Line(node);
    if (t->name.empty()) {
      Problem(node, "<transition>: a transition needs a name; left out");
      return;
    }
    for (const pugi::xml_node part : node.children()) {
      if (part.type() != pugi::node_element) continue;
      if (!Count(part)) return;
      const std::string_view element = part.name();
      // Sounds and plays share this reader; an absent or refused time leaves the default of their
      // struct.
      const auto time = [&](const pugi::xml_node& n, float& out) {
        Value(n, "time", out, [](std::string_view s) { return ParseNumber(s, 0.0f, kUiMaxSeconds); },
              "a time from 0 to 3600 s");
      };
      if (element == "track") {
        ReadTrack(part, *t);
      } else if (element == "sound") {
        CheckAttributes(part, {"time", "name"}, {});
        UiTransitionSound s;
        time(part, s.time);
        s.name = part.attribute("name").as_string();
        t->sounds.push_back(std::move(s));
      } else if (element == "play") {
        CheckAttributes(part, {"time", "target", "transition", "times"}, {});
        UiTransitionPlay p;
        time(part, p.time);
        p.target = part.attribute("target").as_string();
        p.transition = part.attribute("transition").as_string();
        Value(part, "times", p.times, [](std::string_view s) { return ParseWhole(s, -1, kUiMaxPlayTimes); },
              "a play count");
        // An empty target stands for the component that owns this transition, so the same name
        // would mean the transition itself. With a target given, the same name is allowed, since
        // it then belongs to another object.
        if (p.target.empty() && p.transition == t->name) {
          Problem(part, "<play>: a transition cannot play itself; left out");
          continue;
        }
        t->plays.push_back(std::move(p));
      } else {
        Problem(part, "unknown element <" + std::string(element) + "> inside <transition name=\"" + t->name + "\">");
      }
    }
    // The name is compared only after the parts are read, so mistakes inside a refused duplicate
    // are still reported and its elements still count towards the limit.
    for (const auto& other : out.transitions) {
      if (other->name == t->name) {
        Problem(node, "<transition name=\"" + t->name + "\">: the name is taken; left out");
        return;
      }
    }
    out.transitions.push_back(std::move(t));
  }

  void ReadTrack(const pugi::xml_node& node, UiTransitionDesc& t) {
    CheckAttributes(node, {"target", "property"}, {});
    UiTransitionTrack track;
    track.target = node.attribute("target").as_string();
    // The property has to be known before the keys, because it decides how their values are read.
    // Choice says nothing about an absent attribute, so that case gets its own line here; a wrong
    // name has already been reported.
    if (!Choice(node, "property", track.property,
                {{"pos", UiTrackProperty::Pos},
                 {"scale", UiTrackProperty::Scale},
                 {"rotation", UiTrackProperty::Rotation},
                 {"alpha", UiTrackProperty::Alpha},
                 {"color", UiTrackProperty::Color},
                 {"visible", UiTrackProperty::Visible}})) {
      if (!node.attribute("property")) Problem(node, "<track>: no property given; left out");
      return;
    }
    bool keyRefused = false;
    for (const pugi::xml_node k : node.children()) {
      if (k.type() != pugi::node_element) continue;
      // The element limit drops the whole track, whereas the key limit below keeps the keys read
      // so far.
      if (!Count(k)) return;
      if (std::string_view(k.name()) != "key") {
        Problem(k, "unknown element <" + std::string(k.name()) + "> inside <track> (expected <key>)");
        continue;
      }
      if (int(track.keys.size()) >= kUiMaxKeys) {
        Problem(k, "more than " + std::to_string(kUiMaxKeys) + " keys in a track; the rest are ignored");
        break;
      }
      CheckAttributes(k, {"time", "value", "ease"}, {});
      UiTransitionKey key;
      Value(k, "time", key.time, [](std::string_view s) { return ParseNumber(s, 0.0f, kUiMaxSeconds); },
            "a time from 0 to 3600 s");
      Value(k, "ease", key.ease, ParseEase, "an ease name (linear, out-back, ...)");
      // Remembering the refusal lets the check for an empty track below stay silent, as the bad
      // key has its own problem line.
      if (!ReadKeyValue(k, track.property, key)) {
        keyRefused = true;
        continue;
      }
      track.keys.push_back(key);
    }
    // Keys may be written in any order: times 0, 0.5 and 0.2 are stored as 0, 0.2 and 0.5. Keys
    // with equal times keep their order in the file, which a plain sort would not promise.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const UiTransitionKey& a, const UiTransitionKey& b) { return a.time < b.time; });
    if (track.keys.empty()) {
      if (!keyRefused) Problem(node, "<track>: no keys; left out");
      return;
    }
    t.tracks.push_back(std::move(track));
  }

  // The value fills the first places of key.value: two for pos and scale, one for rotation, alpha
  // and visible, four for a colour. A pos of "10,-20" gives 10 and -20, and a visible of true
  // gives 1. Places the property does not use are left untouched, so a reader of the key must go
  // by the track's property.
  bool ReadKeyValue(const pugi::xml_node& k, UiTrackProperty property, UiTransitionKey& key) {
    const std::string_view text = k.attribute("value").as_string();
    bool ok = false;
    switch (property) {
      case UiTrackProperty::Pos:
      case UiTrackProperty::Scale: {
        const float bound = property == UiTrackProperty::Pos ? kUiMaxCoordinate : kUiMaxScale;
        if (auto v = ParsePair(text, -bound, bound)) {
          key.value[0] = v->x;
          key.value[1] = v->y;
          ok = true;
        }
        break;
      }
      case UiTrackProperty::Rotation:
      case UiTrackProperty::Alpha: {
        const float low = property == UiTrackProperty::Alpha ? 0.0f : -36000.0f;
        const float high = property == UiTrackProperty::Alpha ? 1.0f : 36000.0f;
        if (auto v = ParseNumber(text, low, high)) {
          key.value[0] = *v;
          ok = true;
        }
        break;
      }
      case UiTrackProperty::Color:
        if (auto c = ParseColor(text)) {
          key.value[0] = c->r;
          key.value[1] = c->g;
          key.value[2] = c->b;
          key.value[3] = c->a;
          ok = true;
        }
        break;
      case UiTrackProperty::Visible:
        if (auto v = ParseFlag(text)) {
          key.value[0] = *v ? 1.0f : 0.0f;
          ok = true;
        }
        break;
    }
    if (!ok) Problem(k, "<key>: value=\"" + std::string(text) + "\" does not fit the track's property; left out");
    return ok;
  }

  // Transition and rule targets must name children (inline ones are checked; `src` ones are built later).
  static bool PathExists(const UiNodeDesc& from, std::string_view path) {
    const UiNodeDesc* current = &from;
    // Each pass takes one name off the front: "n4.icon" looks for n4 in the component and then for
    // icon in n4. An empty path means the component itself and is accepted.
    while (!path.empty()) {
      // The children of a node with src come from the item it names and are not in this
      // description, so the rest of the path is accepted unchecked.
      if (!current->src.empty()) return true;
      const size_t dot = path.find('.');
      const std::string_view name = path.substr(0, dot);
      const UiNodeDesc* next = nullptr;
      for (const UiNodeDesc& c : current->children) {
        if (c.name == name) next = &c;
      }
      if (!next) return false;
      current = next;
      path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return true;
  }

  void CheckTargets(const UiNodeDesc& component) {
    for (const auto& t : component.transitions) {
      for (const UiTransitionTrack& track : t->tracks) {
        // A target that leads nowhere is only reported; the track stays in the transition.
        if (!PathExists(component, track.target)) {
          problems_.Add(t->line, "<transition name=\"" + t->name + "\">: no child \"" + track.target + "\" in <" +
                                     UiKindName(component.kind) + " name=\"" + component.name + "\">");
        }
      }
    }
  }

  // Addresses inside this package ("ui://<ThisPackage>/X", "ui://<id>X" or a bare item name) must name an item.
  void CheckReference(const std::string& address, int line, const char* what) {
    if (address.empty()) return;
    std::string_view rest = address;
    const std::string_view scheme = "ui://";
    std::optional<std::string_view> item;
    // The optional item is set only for addresses into this package. One that names another
    // package leaves it empty and passes without a problem, since nothing about that package is
    // known here.
    if (!rest.starts_with(scheme)) {
      item = rest;
    } else {
      rest.remove_prefix(scheme.size());
      const std::string own = desc_->name + "/";
      if (rest.starts_with(own)) item = rest.substr(own.size());
      if (!desc_->id.empty() && rest.size() == 15 && rest.starts_with(desc_->id)) {
        if (!desc_->FindItemById(rest.substr(8))) {
          problems_.Add(
              line, std::string(what).append(" \"").append(address).append("\": no item with that id in the package"));
        }
        return;
      }
    }
    if (item && !desc_->FindItem(*item)) {
      problems_.Add(line, std::string(what).append(" \"").append(address).append("\": no such item in the package"));
    }
  }

  // The src needs no test of the kind, since it is empty on kinds that do not read it and an empty
  // address is accepted. The walk goes through the whole subtree.
  void CheckNodeReferences(const UiNodeDesc& node) {
    CheckReference(node.src, node.line, "src");
    if (node.kind == UiKind::Loader) CheckReference(node.url, node.line, "url");
    if (node.kind == UiKind::List) CheckReference(node.itemUrl, node.line, "item");
    if (node.icon) CheckReference(*node.icon, node.line, "icon");
    for (const UiNodeDesc& child : node.children) CheckNodeReferences(child);
  }

  // Running after the items are read lets one item refer to another further down the file. A bad
  // reference is reported and left in the description.
  void CheckItemReferences() {
    for (const UiItemDesc& item : desc_->items) CheckNodeReferences(item.root);
  }

  std::string_view xml_;
  UiLineIndex lines_;
  // Held by reference, so the options must outlive the reader; ReadUiPackage uses both within a
  // single call.
  const UiReadOptions& options_;
  // This must stay declared before problems_: members are initialised in order of declaration, and
  // problems_ is built on the problem list inside the description.
  std::shared_ptr<UiPackageDesc> desc_;
  ProblemLines problems_;
  std::string expectedName_;
  int nodes_ = 0;
  // The components and buttons being read, innermost last. The pointers refer to descriptions
  // still held by the readers further up the call stack, and ReadBody removes each one before its
  // description is moved into its owner.
  std::vector<const UiNodeDesc*> componentStack_;
};

}  // namespace

std::shared_ptr<UiPackageDesc> ReadUiPackage(std::string_view xml, std::string_view resourceName,
                                             const UiReadOptions& options) {
  PackageReader reader(xml, resourceName, options);
  return reader.Read();
}

}  // namespace engine::ui
