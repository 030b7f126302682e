#pragma once
// The base of every UI object: a box placed in its parent's space, with children drawn back to front.
//
// Placement: `pos` is the top-left corner in the parent's space (design pixels, y down), `size` the box. `pivot`
// (normalised to the box) is the point scale and rotation turn around; it does not move the box. Rotation is in
// degrees, clockwise on screen. Alpha multiplies down the tree. An invisible object draws nothing and takes no
// press, nor do its children; an untouchable one draws but neither it nor its children take a press.
//
// Ownership: a parent owns its children (AddChild takes them, RemoveChild hands them back). Children are kept in
// drawing order: the first is drawn first (at the back), the last on top; hit-testing goes the other way.
//
// Relations bind a child to its parent's size: when the parent's size changes by (dw, dh), a child with `Width`
// grows by dw, one with `CenterX` moves by dw/2, one with `Right` moves by dw (and the same for y). Without any a
// child keeps its position from the parent's top-left corner.
//
// The values a controller or a transition sets (colour, text, sprite, url, greyed) are virtual here: each kind
// that has the value overrides them, the others ignore them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::ui {

enum class UiKind : uint8_t { Image, Text, Button, Loader, List, Graph, Component, Group };
const char* UiKindName(UiKind kind);

// Bits of UiObject::Relations.
enum UiRelation : uint8_t {
  kRelateWidth = 1 << 0,
  kRelateHeight = 1 << 1,
  kRelateCenterX = 1 << 2,
  kRelateCenterY = 1 << 3,
  kRelateLeft = 1 << 4,
  kRelateRight = 1 << 5,
  kRelateTop = 1 << 6,
  kRelateBottom = 1 << 7,
  kRelateSize = kRelateWidth | kRelateHeight,
  kRelateCenter = kRelateCenterX | kRelateCenterY,
};

// What a parent hands its children while a draw list is collected.
struct UiDrawState {
  Affine2D transform;  // local box -> root space
  float alpha = 1.0f;
  float brightness = 1.0f;  // < 1 darkens pictures and texts (a pressed or greyed button)
  Rect clip;                // root space; empty: no clip
};

class UiComponent;

class UiObject {
 public:
  explicit UiObject(UiKind kind) : kind_(kind) {}
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;
  virtual ~UiObject();

  UiKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  UiObject* Parent() const { return parent_; }
  // The package address of the item this object was built from ("ui://Win/Main"); empty for inner children.
  const std::string& ResourceUrl() const { return resourceUrl_; }
  void SetResourceUrl(std::string url) { resourceUrl_ = std::move(url); }

  // --- children -------------------------------------------------------------------------------------------
  // Appends on top of the others; returns the child. A null child is ignored (nullptr).
  UiObject* AddChild(std::unique_ptr<UiObject> child);
  UiObject* AddChildAt(std::unique_ptr<UiObject> child, size_t index);
  // Hands the child back to the caller (nullptr when it is not a child of this object).
  std::unique_ptr<UiObject> RemoveChild(UiObject* child);
  size_t ChildCount() const { return children_.size(); }
  UiObject* ChildAt(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // The first child with this name, or nullptr.
  UiObject* GetChild(std::string_view name) const;
  // A dotted path through children ("n4.icon"); an empty path is this object itself.
  UiObject* GetChildByPath(std::string_view path);
  template <class T>
  T* GetChildAs(std::string_view path) {
    return dynamic_cast<T*>(GetChildByPath(path));
  }

  // --- placement ----------------------------------------------------------------------------------------
  Vec2 Position() const { return pos_; }
  void SetPosition(Vec2 pos) { pos_ = pos; }
  Vec2 Size() const { return size_; }
  // Resizes and moves or resizes the children that relate to this object's size.
  void SetSize(Vec2 size);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  Vec2 Scale() const { return scale_; }
  void SetScale(Vec2 scale) { scale_ = scale; }
  float Rotation() const { return rotation_; }
  void SetRotation(float degrees) { rotation_ = degrees; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Touchable() const { return touchable_; }
  void SetTouchable(bool touchable) { touchable_ = touchable; }
  uint8_t Relations() const { return relations_; }
  void SetRelations(uint8_t relations) { relations_ = relations; }
  void AddRelation(uint8_t relations) { relations_ = uint8_t(relations_ | relations); }
  // Moves the box so its centre is the parent's centre (no-op without a parent).
  void Center();

  // --- values controllers and transitions set -----------------------------------------------------------
  virtual void SetColor(Color) {}
  virtual Color GetColor() const { return Color::White(); }
  virtual void SetText(std::string) {}
  virtual std::string Text() const { return {}; }
  virtual void SetSprite(std::string) {}
  virtual std::string SpriteName() const { return {}; }
  virtual void SetUrl(std::string) {}
  virtual std::string Url() const { return {}; }
  virtual void SetGreyed(bool) {}
  virtual bool Greyed() const { return false; }

  // --- transforms ---------------------------------------------------------------------------------------
  // Local box -> parent space.
  Affine2D LocalToParent() const;
  // Local box -> root space (through every parent).
  Affine2D LocalToRoot() const;
  bool ContainsLocal(Vec2 local) const { return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y; }

  // --- what kinds override -------------------------------------------------------------------------------
  // Whether the object's own box takes a press; containers (components, groups) take one only on a child.
  virtual bool HitsOwnBox() const { return true; }
  // Whether children are clipped to this box (a list's view).
  virtual bool ClipsChildren() const { return false; }
  // The object's own pictures and texts, appended before its children's.
  virtual void CollectSelf(UiDrawList&, const UiDrawState&) const {}
  // A last change to the state the object and its children draw with (a pressed button's look).
  virtual void AdjustDrawState(UiDrawState&) const {}
  // The transform from this object's box to the space its children are placed in (a list's scroll offset).
  virtual Affine2D ChildSpace() const { return {}; }
  UiComponent* AsComponent();

  // Expires when the object is destroyed: callbacks that may dispose of the tree check it before going on.
  std::weak_ptr<const int> LifeToken() const { return life_; }

  // Line of the package file this object was declared on (0: made in code), for messages.
  int sourceLine = 0;

 protected:
  const std::vector<std::unique_ptr<UiObject>>& Children() const { return children_; }

 private:
  UiKind kind_;
  std::string name_;
  std::string resourceUrl_;
  UiObject* parent_ = nullptr;
  std::vector<std::unique_ptr<UiObject>> children_;
  Vec2 pos_ = {0.0f, 0.0f};
  Vec2 size_ = {0.0f, 0.0f};
  Vec2 pivot_ = {0.5f, 0.5f};
  Vec2 scale_ = {1.0f, 1.0f};
  float rotation_ = 0.0f;
  float alpha_ = 1.0f;
  bool visible_ = true;
  bool touchable_ = true;
  uint8_t relations_ = 0;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// What a walk of the drawn tree hands each object it reaches.
class UiDrawnVisitor {
 public:
  virtual void Visit(const UiObject& object, const UiDrawState& state) = 0;

 protected:
  ~UiDrawnVisitor() = default;
};

// Walks `object` and its subtree back to front, as they are drawn, under the parent's state: `visitor` gets every
// object drawn, parents before their children, with the state it draws with (transform, alpha, clip). An
// invisible object, or one of alpha 0, is skipped with all its children.
void WalkDrawn(const UiObject& object, const UiDrawState& parent, UiDrawnVisitor& visitor);
// Appends `object` and its subtree, back to front, under the parent's state (nothing when invisible).
void CollectObject(const UiObject& object, UiDrawList& list, const UiDrawState& parent);
// The frontmost object under `parentPoint` (in the parent space of `object`) that takes a press, or nullptr.
// Invisible and untouchable objects and their children are skipped; a clipping object hides what lies outside it.
UiObject* HitTestObject(UiObject& object, Vec2 parentPoint);

}  // namespace engine::ui
