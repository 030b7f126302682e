/*
 * Turns skeleton XML into SkeletonData with one pass per element kind: bones, slots, attachments,
 * then animations, so a name can be looked up in a list that is already filled. Reader builds each
 * element in a local variable and appends it after its checks, so indices stored earlier stay
 * valid while the lists grow. The finished data goes to the result as the last step, which leaves
 * the pointer null on an early return. Problems turns an element's byte offset into a line number
 * for the messages, and these go to the list the caller receives.
 */
#include "platform/anim/skeleton_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/problem_lines.h"

namespace engine::anim {

namespace {

// Collects problem lines for one file, each with the line of the element it is about.
class Problems {
 public:
  // Keeps views of the text and file name and a reference to the output list, so all three must
  // outlive this object.
  Problems(std::string_view text, std::string_view file, std::vector<std::string>& out)
      : text_(text), file_(file), out_(out), lines_(file, out) {}

  void Add(const pugi::xml_node& node, const std::string& what) {
    if (node) {
      lines_.Add(LineAt(size_t(std::max<ptrdiff_t>(0, node.offset_debug()))), what);
    } else {
      lines_.AddForFile(what);
    }
  }
  // For parse failures, where there is no node yet but the parser tells how far it got.
  void AddAtOffset(size_t offset, const std::string& what) { lines_.Add(LineAt(offset), what); }
  void AddForFile(const std::string& what) { out_.push_back(std::string(file_) + ": " + what); }

 private:
  int LineAt(size_t offset) const {
    // An offset past the end would otherwise send the count beyond the text.
    offset = std::min(offset, text_.size());
    return 1 + int(std::count(text_.begin(), text_.begin() + ptrdiff_t(offset), '\n'));
  }
  std::string_view text_;
  std::string_view file_;
  std::vector<std::string>& out_;
  ProblemLines lines_;
};

std::string Quoted(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.append(1, '\'').append(name).append(1, '\'');
  return quoted;
}

// Up to `count` comma-separated finite numbers within kMaxCoordinate; nothing when the text is not exactly that.
bool ParseNumbers(std::string_view text, float* out, int count) {
  // For "10, -2.5" and a count of 2, the first round reads 10 and takes the comma, the second
  // skips the space and reads -2.5, and nothing remains. "10" fails for want of a comma, "1,2,3"
  // because ",3" is left over. Values go to out as they are read, so after a failure out may be
  // partly overwritten and callers must drop it.
  for (int i = 0; i < count; ++i) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan" as numbers, hence the finite check; a NaN would also slip
    // through the limit, since comparisons with it are false.
    if (error != std::errc() || !std::isfinite(value) || std::abs(value) > kMaxCoordinate) return false;
    out[i] = value;
    text.remove_prefix(size_t(end - text.data()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (i + 1 < count) {
      if (text.empty() || text.front() != ',') return false;
      text.remove_prefix(1);
    }
  }
  return text.empty();
}

// Reads one file, once: Read moves data_ away at its end. Methods that return bool, an empty name
// or nullopt have already reported the problem, so their callers just stop without adding another
// line.
class Reader {
 public:
  Reader(std::string_view text, std::string_view file, SkeletonReadResult& result)
      : problems_(text, file, result.problems), text_(text), result_(result) {}

  void Read() {
    pugi::xml_document document;
    // The document must live until Read returns, because setupAttachments_ keeps node handles that
    // point into it.
    const pugi::xml_parse_result parsed = document.load_buffer(text_.data(), text_.size());
    if (!parsed) {
      problems_.AddAtOffset(size_t(std::max<ptrdiff_t>(0, parsed.offset)),
                            std::string("not readable XML: ") + parsed.description());
      return;
    }
    const pugi::xml_node root = document.child("skeleton");
    if (!root) {
      problems_.AddForFile("has no <skeleton> root element");
      return;
    }
    data_.name = root.attribute("name").as_string();
    // A broken size is reported but not fatal; data_.size then stays at 0,0.
    if (const pugi::xml_attribute size = root.attribute("size")) Vec2Of(root, size, data_.size);

    // Elements are picked by kind, not by position, so a file may list its slots before its bones.
    // The order of these passes matters: slots look up bones, attachments look up slots, and
    // timelines look up bones, slots and attachments.
    for (const pugi::xml_node& node : root.children("bone")) ReadBone(node);
    if (data_.bones.empty()) {
      problems_.Add(root, "has no usable bone, nothing to draw");
      return;
    }
    for (const pugi::xml_node& node : root.children("slot")) ReadSlot(node);
    for (const pugi::xml_node& node : root.children("attachment")) ReadAttachment(node);
    // A slot names its setup attachment, but attachments are read after slots because they name
    // their slot. The link in this direction therefore has to wait until both lists are complete.
    ResolveSetupAttachments();
    for (const pugi::xml_node& node : root.children("animation")) ReadAnimation(node);
    for (const pugi::xml_node& node : root.children()) {
      const std::string_view kind = node.name();
      // The node type check skips comments and stray text, which are children of the root too.
      if (node.type() == pugi::node_element && kind != "bone" && kind != "slot" && kind != "attachment" &&
          kind != "animation") {
        problems_.Add(node, "unknown element <" + std::string(kind) + ">, ignored");
      }
    }
    result_.data = std::make_shared<const SkeletonData>(std::move(data_));
  }

 private:
  // Parses into a local array so that out keeps its old value when the text is broken.
  bool Vec2Of(const pugi::xml_node& node, const pugi::xml_attribute& attribute, Vec2& out) {
    float values[2] = {0.0f, 0.0f};
    if (!ParseNumbers(attribute.value(), values, 2)) {
      problems_.Add(node, std::string(attribute.name()) + "=\"" + attribute.value() +
                              "\" is not two numbers \"x,y\" within the limits");
      return false;
    }
    out = {values[0], values[1]};
    return true;
  }
  // A missing attribute counts as a problem here, so callers test for optional ones before
  // calling.
  bool FloatOf(const pugi::xml_node& node, const char* name, float& out) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
      problems_.Add(node, std::string("element <").append(node.name()).append("> has no ").append(name).append(", left out"));
      return false;
    }
    if (!ParseNumbers(attribute.value(), &out, 1)) {
      problems_.Add(node, std::string(attribute.name()) + "=\"" + attribute.value() +
                              "\" is not a number within the limits");
      return false;
    }
    return true;
  }
  // Reads the optional placement attributes; false (reported) when one is broken.
  bool Placement(const pugi::xml_node& node, Vec2& position, float& rotation) {
    bool ok = true;
    // The call stands before "&& ok" on purpose: the other way round, an earlier failure would
    // skip it and a second broken attribute would go unreported.
    if (const auto a = node.attribute("pos")) ok = Vec2Of(node, a, position) && ok;
    if (node.attribute("rotation")) ok = FloatOf(node, "rotation", rotation) && ok;
    return ok;
  }
  // The element's name, or "" (reported) when it has none or it is taken.
  template <class T>
  std::string NameOf(const pugi::xml_node& node, const std::vector<T>& taken, const char* what) {
    const std::string name = node.attribute("name").as_string();
    if (name.empty()) {
      problems_.Add(node, std::string(what) + " without a name, left out");
      return "";
    }
    // Compares with kept elements only. The name of an element that was left out stays free, so a
    // later element may still use it.
    for (const T& item : taken) {
      if (item.name == name) {
        problems_.Add(node, std::string(what) + " " + Quoted(name) + " is declared twice, the second left out");
        return "";
      }
    }
    return name;
  }

  void ReadBone(const pugi::xml_node& node) {
    // The cap counts kept bones. The flag limits the message to one line, however many more bones
    // the file has.
    if (int(data_.bones.size()) >= kMaxBones) {
      if (!tooManyBones_) problems_.Add(node, "more than " + std::to_string(kMaxBones) + " bones, the rest left out");
      tooManyBones_ = true;
      return;
    }
    BoneData bone;
    bone.name = NameOf(node, data_.bones, "bone");
    if (bone.name.empty()) return;
    if (const auto parent = node.attribute("parent")) {
      // The bone itself is not in the list yet, so naming itself or a later bone finds nothing. A
      // parent's index is thus always below its child's, which lets the hierarchy be composed in a
      // single forward pass. Leaving out a bone also leaves out those that name it as parent.
      bone.parent = data_.FindBone(parent.value());
      if (bone.parent < 0) {
        problems_.Add(node, "bone " + Quoted(bone.name) + ": parent " + Quoted(parent.value()) +
                                " is not a bone declared before it, the bone is left out");
        return;
      }
    }
    bool ok = Placement(node, bone.position, bone.rotation);
    if (const auto a = node.attribute("scale")) ok = Vec2Of(node, a, bone.scale) && ok;
    if (node.attribute("length")) ok = FloatOf(node, "length", bone.length) && ok;
    if (!ok) return;
    data_.bones.push_back(std::move(bone));
  }

  void ReadSlot(const pugi::xml_node& node) {
    if (int(data_.slots.size()) >= kMaxSlots) {
      if (!tooManySlots_) problems_.Add(node, "more than " + std::to_string(kMaxSlots) + " slots, the rest left out");
      tooManySlots_ = true;
      return;
    }
    SlotData slot;
    slot.name = NameOf(node, data_.slots, "slot");
    if (slot.name.empty()) return;
    const std::string boneName = node.attribute("bone").as_string();
    slot.bone = data_.FindBone(boneName);
    if (slot.bone < 0) {
      problems_.Add(node, "slot " + Quoted(slot.name) + ": bone " + Quoted(boneName) +
                              " does not exist, the slot is left out");
      return;
    }
    if (const auto a = node.attribute("color")) {
      // A broken colour does not cost the slot: it is reported and the slot stays white.
      const std::optional<Color> color = Color::FromHex(a.value());
      if (!color) {
        problems_.Add(node, "slot " + Quoted(slot.name) + ": color=\"" + a.value() + "\" is not #RRGGBB or #RRGGBBAA");
      } else {
        slot.color = *color;
      }
    }
    // Pushed together with the slot, after the last early return, so entry i always belongs to
    // slot i. ResolveSetupAttachments relies on that; a return between the two pushes would shift
    // the later entries.
    setupAttachments_.push_back({node, node.attribute("attachment").as_string()});
    data_.slots.push_back(std::move(slot));
  }

  void ReadAttachment(const pugi::xml_node& node) {
    if (int(data_.attachments.size()) >= kMaxAttachments) {
      if (!tooManyAttachments_) {
        problems_.Add(node, "more than " + std::to_string(kMaxAttachments) + " attachments, the rest left out");
      }
      tooManyAttachments_ = true;
      return;
    }
    AttachmentData attachment;
    attachment.name = NameOf(node, data_.attachments, "attachment");
    if (attachment.name.empty()) return;
    const std::string slotName = node.attribute("slot").as_string();
    attachment.slot = data_.FindSlot(slotName);
    const std::string place = "attachment " + Quoted(attachment.name);
    if (attachment.slot < 0) {
      problems_.Add(node, place + ": slot " + Quoted(slotName) + " does not exist, the attachment is left out");
      return;
    }
    attachment.sprite = node.attribute("sprite").as_string();
    if (attachment.sprite.empty()) {
      problems_.Add(node, place + " names no sprite, left out");
      return;
    }
    bool ok = Placement(node, attachment.position, attachment.rotation);
    if (const auto a = node.attribute("size")) ok = Vec2Of(node, a, attachment.size) && ok;
    if (!ok) return;
    // Checked after parsing, as zero and negative numbers are valid coordinates but not valid
    // sizes. Without a size attribute the default of 1 by 1 passes.
    if (attachment.size.x <= 0.0f || attachment.size.y <= 0.0f) {
      problems_.Add(node, place + ": size must be above 0, left out");
      return;
    }
    data_.attachments.push_back(std::move(attachment));
  }

  void ResolveSetupAttachments() {
    for (size_t i = 0; i < setupAttachments_.size(); ++i) {
      const auto& [node, name] = setupAttachments_[i];
      if (name.empty()) continue;
      const int found = data_.FindAttachment(name);
      // An attachment belongs to one slot, so a name that exists but sits on another slot is
      // refused as well. The slot then keeps -1 and starts empty.
      if (found < 0 || data_.attachments[size_t(found)].slot != int(i)) {
        problems_.Add(node, "slot " + Quoted(data_.slots[i].name) + ": attachment " + Quoted(name) +
                                " is not an attachment of this slot, the slot starts empty");
        continue;
      }
      data_.slots[i].attachment = found;
    }
  }

  void ReadAnimation(const pugi::xml_node& node) {
    if (int(data_.animations.size()) >= kMaxAnimations) {
      if (!tooManyAnimations_) {
        problems_.Add(node, "more than " + std::to_string(kMaxAnimations) + " animations, the rest left out");
      }
      tooManyAnimations_ = true;
      return;
    }
    AnimationData animation;
    animation.name = NameOf(node, data_.animations, "animation");
    if (animation.name.empty()) return;
    const std::string place = "animation " + Quoted(animation.name);
    float duration = 0.0f;
    // Duration is required, unlike the placement attributes of a bone: without it the animation is
    // left out.
    if (!FloatOf(node, "duration", duration)) return;
    if (duration < kMinDuration || duration > kMaxDuration) {
      problems_.Add(node, place + ": duration must be from " + std::to_string(kMinDuration) + " to " +
                              std::to_string(int(kMaxDuration)) + " s, left out");
      return;
    }
    animation.duration = duration;
    for (const pugi::xml_node& child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      // Leaving the loop here keeps the message to one line without a flag like those used for the
      // other caps.
      if (int(animation.timelines.size()) >= kMaxTimelinesPerAnimation) {
        problems_.Add(child, place + ": more than " + std::to_string(kMaxTimelinesPerAnimation) +
                                 " timelines, the rest left out");
        break;
      }
      if (std::optional<Timeline> timeline = ReadTimeline(child, place)) animation.timelines.push_back(*timeline);
    }
    // An animation is kept even when none of its timelines were usable; it then has a duration but
    // changes nothing.
    data_.animations.push_back(std::move(animation));
  }

  // The element name picks both the kind of timeline and whether its target is a bone or a slot.
  // An unknown element, a missing target or a lack of usable keys gives nullopt, so a timeline
  // that is returned has at least one key and a valid target index.
  std::optional<Timeline> ReadTimeline(const pugi::xml_node& node, const std::string& animationPlace) {
    const std::string_view kind = node.name();
    Timeline timeline;
    bool onSlot = false;
    if (kind == "rotate") {
      timeline.kind = TimelineKind::Rotate;
    } else if (kind == "translate") {
      timeline.kind = TimelineKind::Translate;
    } else if (kind == "scale") {
      timeline.kind = TimelineKind::Scale;
    } else if (kind == "color") {
      timeline.kind = TimelineKind::Color;
      onSlot = true;
    } else if (kind == "attachment") {
      timeline.kind = TimelineKind::Attachment;
      onSlot = true;
    } else {
      problems_.Add(node, animationPlace + ": unknown timeline <" + std::string(kind) + ">, ignored");
      return std::nullopt;
    }
    const char* targetKind = onSlot ? "slot" : "bone";
    const std::string targetName = node.attribute(targetKind).as_string();
    timeline.target = onSlot ? data_.FindSlot(targetName) : data_.FindBone(targetName);
    const std::string place = animationPlace + ", <" + std::string(kind) + "> of " + targetKind + " " + Quoted(targetName);
    if (timeline.target < 0) {
      problems_.Add(node, place + ": the " + targetKind + " does not exist, the timeline is left out");
      return std::nullopt;
    }
    for (const pugi::xml_node& keyNode : node.children("key")) {
      if (int(timeline.keys.size()) >= kMaxKeysPerTimeline) {
        problems_.Add(keyNode, place + ": more than " + std::to_string(kMaxKeysPerTimeline) +
                                   " keys, the rest left out");
        break;
      }
      if (std::optional<Key> key = ReadKey(keyNode, timeline, place)) {
        // Compared with the last kept key, so with times 0, 2, 1, 1.5 both 1 and 1.5 are left out.
        // Equal times are allowed and stay in file order, which lets a value jump at one moment.
        if (!timeline.keys.empty() && key->time < timeline.keys.back().time) {
          problems_.Add(keyNode, place + ": key times must not go down, the key is left out");
          continue;
        }
        timeline.keys.push_back(*key);
      }
    }
    if (timeline.keys.empty()) {
      problems_.Add(node, place + ": no usable key, the timeline is left out");
      return std::nullopt;
    }
    return timeline;
  }

  // Takes the timeline for its kind, which decides how the value is read, and for its target,
  // which an attachment key has to match. A broken time or value drops the key; a broken curve
  // just falls back to linear.
  std::optional<Key> ReadKey(const pugi::xml_node& node, const Timeline& timeline, const std::string& place) {
    Key key;
    if (!FloatOf(node, "time", key.time)) return std::nullopt;
    if (key.time < 0.0f || key.time > kMaxDuration) {
      problems_.Add(node, place + ": key time must be from 0 to " + std::to_string(int(kMaxDuration)) + " s");
      return std::nullopt;
    }
    // When the attribute is missing, value() gives an empty string: numbers and colours refuse it,
    // while an attachment key takes it as showing nothing.
    const pugi::xml_attribute value = node.attribute("value");
    switch (timeline.kind) {
      case TimelineKind::Rotate:
        if (!FloatOf(node, "value", key.value[0])) return std::nullopt;
        break;
      case TimelineKind::Translate:
      case TimelineKind::Scale:
        if (!ParseNumbers(value.value(), key.value, 2)) {
          problems_.Add(node, place + ": value=\"" + value.value() + "\" is not \"x,y\" within the limits");
          return std::nullopt;
        }
        break;
      case TimelineKind::Color: {
        const std::optional<Color> color = Color::FromHex(value.value());
        if (!color) {
          problems_.Add(node, place + ": value=\"" + value.value() + "\" is not #RRGGBB or #RRGGBBAA");
          return std::nullopt;
        }
        key.value[0] = color->r;
        key.value[1] = color->g;
        key.value[2] = color->b;
        key.value[3] = color->a;
        break;
      }
      case TimelineKind::Attachment: {
        const std::string name = value.value();
        if (name.empty()) break;  // the slot shows nothing from this key on
        key.attachment = data_.FindAttachment(name);
        // The key must name an attachment of the slot this timeline drives. The index is tested
        // first, because -1 must not reach the array.
        if (key.attachment < 0 || data_.attachments[size_t(key.attachment)].slot != timeline.target) {
          problems_.Add(node, place + ": attachment " + Quoted(name) + " is not an attachment of this slot");
          return std::nullopt;
        }
        break;
      }
    }
    const std::string_view curve = node.attribute("curve").as_string("linear");
    if (curve == "stepped") {
      key.curve.kind = CurveKind::Stepped;
    } else if (curve != "linear") {
      // Parsed into a local array, so a half-read curve never reaches the key.
      float points[4] = {0.0f, 0.0f, 1.0f, 1.0f};
      if (!ParseNumbers(curve, points, 4)) {
        problems_.Add(node, place + ": curve=\"" + std::string(curve) +
                                "\" is not linear, stepped or four numbers \"x1,y1,x2,y2\"; linear is used");
      } else {
        // Clamping x keeps time from running backwards along the curve, so a time share has one
        // value. The y values stay free, so a value may overshoot: "0.2,-0.5,1.5,1" keeps y1 at
        // -0.5 but x2 becomes 1.
        key.curve = {CurveKind::Bezier, std::clamp(points[0], 0.0f, 1.0f), points[1],
                     std::clamp(points[2], 0.0f, 1.0f), points[3]};
      }
    }
    return key;
  }

  Problems problems_;
  std::string_view text_;
  SkeletonReadResult& result_;
  SkeletonData data_;
  // Entry i is the element of slot i and the name of its setup attachment, empty for none. The
  // element is kept so that a problem can be reported at its line.
  std::vector<std::pair<pugi::xml_node, std::string>> setupAttachments_;
  bool tooManyBones_ = false;
  bool tooManySlots_ = false;
  bool tooManyAttachments_ = false;
  bool tooManyAnimations_ = false;
};

}  // namespace

// The temporary Reader writes into result by reference and is gone before result is returned.
SkeletonReadResult ReadSkeleton(std::string_view text, std::string_view fileName) {
  SkeletonReadResult result;
  Reader(text, fileName, result).Read();
  return result;
}

}  // namespace engine::anim
