#pragma once
// A plain container whose children are drawn only inside its box (a progress bar's filled share).

#include "platform/ui/ui_component.h"

namespace Popvale {

class ClipBox : public engine::ui::UiGroup {
 public:
  bool ClipsChildren() const override { return true; }
};

}  // namespace Popvale
