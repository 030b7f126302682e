#pragma once
// Click registration for popup buttons: onClickAddExt(object, handler).
//
// Registering reports the button at once through ISensersHelper::OnButtonClick(object name, object resource
// address) — the report is made when the handler is registered, not when the button is pressed — then removes
// an equal handler from the button's click list and appends this one, so a handler is never registered twice.
// Two handlers are equal when they have the same owner and the same name (a bound method: the object and the
// method's name). A click runs the list in registration order, on a copy, so a handler may close the popup.
//
// Only buttons click in the toolkit: another object is still reported, and a warning line says no click will
// come.

#include <functional>
#include <string>

namespace engine::ui {
class UiObject;
}

namespace Popvale {

class ISensersHelper;

struct ClickHandler {
  const void* owner = nullptr;
  std::string name;
  std::function<void()> action;
};

void onClickAddExt(engine::ui::UiObject* object, ClickHandler handler, ISensersHelper* reports);
// How many handlers the object's click list holds (0 for an object that is not a button).
int ClickHandlerCount(engine::ui::UiObject* object);

}  // namespace Popvale
