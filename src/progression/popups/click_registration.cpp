/*
 * Lets several named handlers share a button's single onClick. The first registration installs a
 * ClickList there; later ones find it by its type through ListOf and edit its vector, which a
 * click then runs.
 */
#include "progression/popups/click_registration.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/ui_button.h"
#include "progression/popups/popup_ports.h"

namespace Popvale {

namespace {

// The button's onClick: runs the click list, kept in the function object itself so it lives as long as the button.
struct ClickList {
  // Shared, because copying a std::function copies the ClickList: the copies still see one and the
  // same vector.
  std::shared_ptr<std::vector<ClickHandler>> handlers = std::make_shared<std::vector<ClickHandler>>();
  void operator()(engine::ui::UiButton&) const {
    const std::vector<ClickHandler> snapshot = *handlers;
    for (const ClickHandler& handler : snapshot) {
      if (handler.action) handler.action();
    }
  }
};

// target returns nullptr when onClick is empty or holds another kind of callable.
ClickList* ListOf(engine::ui::UiButton& button) { return button.onClick.target<ClickList>(); }

}  // namespace

void onClickAddExt(engine::ui::UiObject* object, ClickHandler handler, ISensersHelper* reports) {
  if (!object) {
    engine::Log::Warning("onClickAddExt: no object for the handler \"" + handler.name + "\"");
    return;
  }
  if (reports) reports->OnButtonClick(object->Name(), object->ResourceUrl());
  auto* button = dynamic_cast<engine::ui::UiButton*>(object);
  if (!button) {
    engine::Log::Warning("onClickAddExt: \"" + object->Name() + "\" is not a button and never clicks");
    return;
  }
  if (!ListOf(*button)) button->onClick = ClickList{};
  std::vector<ClickHandler>& handlers = *ListOf(*button)->handlers;
  // A handler registered again moves to the end: with A and B in the list, adding A once more
  // gives B, A.
  std::erase_if(handlers, [&](const ClickHandler& each) {
    return each.owner == handler.owner && each.name == handler.name;
  });
  handlers.push_back(std::move(handler));
}

int ClickHandlerCount(engine::ui::UiObject* object) {
  // A null object also counts as 0, since dynamic_cast of null gives null.
  auto* button = dynamic_cast<engine::ui::UiButton*>(object);
  if (!button) return 0;
  const ClickList* list = ListOf(*button);
  return list ? int(list->handlers->size()) : 0;
}

}  // namespace Popvale
