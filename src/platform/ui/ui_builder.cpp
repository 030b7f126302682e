/*
 * Turns node descriptions into a tree of live UI objects. BuildItem and FillLoader are the ways
 * in; contents then go through BuildContents, BuildChildren and BuildNode, and a node that refers
 * to another item leads back into BuildItem or BuildFromSrc. The whole recursion shares stack_
 * (the items being built), built_ (the object count) and lastLine_ (where the current reference
 * stands). A reference that cannot be followed leaves out that piece and the rest of the build
 * goes on.
 */
#include "platform/ui/ui_builder.h"

#include "platform/core/log.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_text.h"

namespace engine::ui {

namespace {

// Writes the values every kind shares. Contents taken through `src` come later and do not call
// this for the item's root, so the node's own placement stands; only an unset size is borrowed
// from the item.
void Place(UiObject& object, const UiNodeDesc& d) {
  object.SetName(d.name);
  object.sourceLine = d.line;
  object.SetPosition(d.pos);
  object.SetSize(d.size);
  object.SetPivot(d.pivot);
  object.SetScale(d.scale);
  object.SetRotation(d.rotation);
  object.SetAlpha(d.alpha);
  object.SetVisible(d.visible);
  object.SetTouchable(d.touchable);
  object.SetRelations(d.relations);
}

// An address inside the package itself: its reader already reported it when it names nothing.
bool OwnAddress(std::string_view url, const UiPackageDesc* package) {
  // Without a package no reader can have reported the address, so the caller has to.
  if (!package) return false;
  // An address without the scheme is taken as relative to the package.
  if (!url.starts_with("ui://")) return true;
  url.remove_prefix(5);
  // With the scheme cut off, package "Main" owns "Main/Icon", or a string of exactly 15 characters
  // that begins with its id. An empty id is ruled out first, because every string starts with an
  // empty one.
  return url.starts_with(package->name + "/") || (!package->id.empty() && url.size() == 15 && url.starts_with(package->id));
}

std::string ItemUrl(const UiPackageDesc& package, const UiItemDesc& item) {
  return "ui://" + package.name + "/" + item.name;
}

}  // namespace

void UiBuilder::Problem(const UiPackageDesc& package, int line, const std::string& message) {
  problems_.push_back(package.file + ":" + std::to_string(line) + ": " + message);
  Log::Error("UI package " + problems_.back());
}

// Pushes a frame and returns true, and the caller must then pop it once the contents are built; on
// false nothing was pushed and nothing may be popped. Items are compared by address, so the
// descriptions must stay in place during a build. Using one item twice side by side is fine, since
// the first use is popped before the second starts.
bool UiBuilder::Enter(const UiPackageDesc& package, const UiItemDesc& item, const std::string& place) {
  for (const Frame& frame : stack_) {
    if (frame.package == &package && frame.item == &item) {
      std::string chain;
      for (const Frame& f : stack_) chain += f.package->name + "/" + f.item->name + " -> ";
      // The stack has at least one frame here, as one just matched. The innermost frame is the
      // item holding the reference, so its file goes with lastLine_. If A contains B and B
      // contains A, the chain reads P/A -> P/B -> P/A.
      Problem(*stack_.back().package, lastLine_, place + " \"" + ItemUrl(package, item) + "\" contains itself (" +
                                                     chain + package.name + "/" + item.name + "); left out");
      return false;
    }
  }
  stack_.push_back({&package, &item});
  return true;
}

std::unique_ptr<UiObject> UiBuilder::BuildItem(const UiPackageDesc& package, const UiItemDesc& item) {
  // A sprite item gets no contents, so it cannot lead back to itself and needs no frame on the
  // stack.
  if (item.isSprite) {
    auto image = std::make_unique<UiImage>();
    Place(*image, item.root);
    image->SetSprite(item.root.sprite);
    image->SetSlice(item.root.slice);
    if (item.root.color) image->SetColor(*item.root.color);
    image->SetResourceUrl(ItemUrl(package, item));
    ++built_;
    return image;
  }
  if (!Enter(package, item, "item")) return nullptr;
  auto component = std::make_unique<UiComponent>();
  Place(*component, item.root);
  component->SetResourceUrl(ItemUrl(package, item));
  ++built_;
  BuildContents(*component, package, item.root);
  stack_.pop_back();
  return component;
}

void UiBuilder::BuildContents(UiComponent& target, const UiPackageDesc& package, const UiNodeDesc& contents) {
  // Controllers must exist before the children: BuildNode drops a rule whose controller index the
  // owner does not have yet.
  for (const UiControllerDesc& c : contents.controllers) {
    target.AddController(std::make_unique<UiController>(target, c.name, c.pages, c.selected));
  }
  BuildChildren(target, package, contents, &target, "");
  for (const auto& t : contents.transitions) target.AddTransition(std::make_unique<UiTransition>(target, t));
  // Rules find their targets by path from the component, so they can run only when all children
  // are attached.
  for (size_t i = 0; i < target.ControllerCount(); ++i) target.ControllerAt(i)->ApplyRules();
}

void UiBuilder::BuildChildren(UiObject& parent, const UiPackageDesc& package, const UiNodeDesc& node,
                              UiComponent* owner, const std::string& prefix) {
  for (const UiNodeDesc& child : node.children) {
    if (built_ >= kUiMaxBuiltObjects) {
      // Counting one past the limit along with the message keeps the callers further up the
      // recursion from repeating it as they return.
      if (built_ == kUiMaxBuiltObjects) {
        Problem(package, child.line, "more than " + std::to_string(kUiMaxBuiltObjects) +
                                         " objects in one instance; the rest is left out");
        ++built_;
      }
      return;
    }
    // A child named "icon" in a group named "top" gets the path "top.icon". The object is complete
    // before it is attached, and a null one is skipped.
    if (auto object = BuildNode(package, child, owner, prefix + child.name)) parent.AddChild(std::move(object));
  }
}

std::unique_ptr<UiObject> UiBuilder::BuildAddress(const std::string& url, const UiPackageDesc& within, int line,
                                                  const char* what) {
  const UiPackages::Address address = packages_->Resolve(url, &within);
  if (!address.item) {
    if (!OwnAddress(url, &within)) {
      Problem(within, line, std::string(what) + " \"" + url + "\": no such item (is its package added?); left out");
    }
    return nullptr;
  }
  // Must be set before BuildItem, whose cycle message reports this line.
  lastLine_ = line;
  return BuildItem(*address.package, *address.item);
}

// Fills an object that already exists instead of making one, so a button stays a button while its
// contents come from a component item. On failure the target stays in the tree without contents.
void UiBuilder::BuildFromSrc(UiComponent& target, const UiPackageDesc& package, const UiNodeDesc& node) {
  const UiPackages::Address address = packages_->Resolve(node.src, &package);
  if (!address.item || address.item->isSprite) {
    // A sprite item does exist, so its package's reader had no missing name to report; it is
    // reported here even for an own address.
    if (address.item || !OwnAddress(node.src, &package)) {
      Problem(package, node.line, "src \"" + node.src + "\": no component item of that name; left out");
    }
    return;
  }
  lastLine_ = node.line;
  if (!Enter(*address.package, *address.item, "src")) return;
  // Only a size of zero on both axes counts as unset; 0 by 40 is kept as written.
  if (node.size.x == 0.0f && node.size.y == 0.0f) target.SetSize(address.item->root.size);
  target.SetResourceUrl(ItemUrl(*address.package, *address.item));
  // The item's own package is passed on, so relative addresses inside the contents resolve where
  // the item was written, not where it is used.
  BuildContents(target, *address.package, address.item->root);
  stack_.pop_back();
}

// `within` may be null. Every address that does not resolve is then reported, and the message
// names the loader because there may be no package file to name.
void UiBuilder::FillLoader(UiLoader& loader, const UiPackageDesc* within) {
  const std::string url = loader.Url();
  loader.Clear();
  if (url.empty()) return;
  const UiPackages::Address address = packages_->Resolve(url, within);
  if (!address.item) {
    if (OwnAddress(url, within)) return;
    const std::string message = "UI loader \"" + loader.Name() + "\": no item at \"" + url + "\"";
    problems_.push_back(message);
    Log::Error(message);
    return;
  }
  // A sprite is shown by the loader itself, so no extra object is built or counted.
  if (address.item->isSprite) {
    loader.ShowPicture(address.item->root.sprite, address.item->root.size);
    return;
  }
  lastLine_ = loader.sourceLine;
  // The result is null when the item is already being built further up the stack.
  loader.ShowComponent(BuildItem(*address.package, *address.item));
}

// Builds one object with everything below it and returns it unattached. `owner` is the component
// whose controllers the node's rules join, and `path` leads from that component to this node.
std::unique_ptr<UiObject> UiBuilder::BuildNode(const UiPackageDesc& package, const UiNodeDesc& d, UiComponent* owner,
                                               const std::string& path) {
  ++built_;
  std::unique_ptr<UiObject> object;
  switch (d.kind) {
    case UiKind::Image: {
      auto image = std::make_unique<UiImage>();
      Place(*image, d);
      image->SetSprite(d.sprite);
      image->SetSlice(d.slice);
      if (d.color) image->SetColor(*d.color);
      object = std::move(image);
      break;
    }
    case UiKind::Text: {
      auto text = std::make_unique<UiText>();
      Place(*text, d);
      text->SetStyle(d.style);
      text->SetText(d.text);
      text->tid = d.tid;
      object = std::move(text);
      break;
    }
    case UiKind::Button: {
      auto button = std::make_unique<UiButton>();
      Place(*button, d);
      button->mode = d.mode;
      button->pressedLook = d.pressedLook;
      if (d.src.empty()) {
        BuildContents(*button, package, d);
      } else {
        BuildFromSrc(*button, package, d);
      }
      // Needs the mode set and the contents built: SetSelected ignores a push button, and it moves
      // the "button" controller to its "selected" page only if that controller already exists.
      button->SetSelected(d.selected);
      button->SetGreyed(d.greyed);
      if (d.title) button->SetTitle(*d.title);
      if (d.icon) {
        // The icon is filled here with the package of the button's node. The loader may come from
        // a `src` item of another package, where the same relative address could name something
        // else. A child "icon" of another kind is left alone.
        if (auto* icon = dynamic_cast<UiLoader*>(button->GetChild("icon"))) {
          icon->SetAddress(*d.icon);
          FillLoader(*icon, &package);
        }
      }
      object = std::move(button);
      break;
    }
    case UiKind::Loader: {
      auto loader = std::make_unique<UiLoader>();
      Place(*loader, d);
      loader->fill = d.fill;
      if (d.color) loader->SetColor(*d.color);
      loader->SetPackages(packages_);
      loader->SetAddress(d.url);
      FillLoader(*loader, &package);
      object = std::move(loader);
      break;
    }
    case UiKind::List: {
      auto list = std::make_unique<UiList>();
      Place(*list, d);
      list->itemUrl = d.itemUrl;
      list->layout = d.layout;
      list->columns = d.columns;
      list->gap = d.gap;
      list->scroll = d.scroll;
      list->padding = d.padding;
      list->SetPackages(packages_);
      // Layout values are set before this loop because each AddItem lays the list out again.
      for (const std::string& name : d.listItems) {
        if (built_ >= kUiMaxBuiltObjects) break;
        auto item = BuildAddress(d.itemUrl, package, d.line, "list item");
        // All entries share one address, so after one failure the rest would fail too and only
        // repeat the message.
        if (!item) break;
        item->SetName(name);
        // BuildItem stored the full item address. The list's pool is keyed by the address as
        // given, so it is written back in that form; otherwise a pooled item would not be found
        // again under itemUrl.
        item->SetResourceUrl(d.itemUrl);
        list->AddItem(std::move(item));
      }
      object = std::move(list);
      break;
    }
    case UiKind::Graph: {
      auto graph = std::make_unique<UiGraph>();
      Place(*graph, d);
      if (d.color) graph->SetColor(*d.color);
      object = std::move(graph);
      break;
    }
    case UiKind::Component: {
      auto component = std::make_unique<UiComponent>();
      Place(*component, d);
      if (d.src.empty()) {
        BuildContents(*component, package, d);
      } else {
        BuildFromSrc(*component, package, d);
      }
      object = std::move(component);
      break;
    }
    case UiKind::Group: {
      auto group = std::make_unique<UiGroup>();
      Place(*group, d);
      // A group has no controllers, so its children keep the outer owner and their paths run
      // through the group's name.
      BuildChildren(*group, package, d, owner, path + ".");
      object = std::move(group);
      break;
    }
  }
  if (owner) {
    for (const UiWhenDesc& when : d.whens) {
      // The cast turns a negative index into a huge one, so this single test refuses both ends.
      if (size_t(when.controller) >= owner->ControllerCount()) continue;
      UiWhenRule rule;
      rule.target = path;
      rule.pages = when.pages;
      rule.values = when.values;
      // Captured before the rules of this node's controllers have run, so these are the declared
      // values. Only the properties the rule sets are recorded, and leaving the page restores just
      // those.
      rule.declared = UiPropertySet::Capture(*object, when.values);
      owner->ControllerAt(size_t(when.controller))->AddRule(std::move(rule));
    }
  }
  return object;
}

}  // namespace engine::ui
