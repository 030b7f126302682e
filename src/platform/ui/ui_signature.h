#pragma once
// The signature (see render/frame_diff.h) of a UI draw list as the UI renderer draws it over a target where root
// point p lands at origin + p * scale. Each item's box goes through its transform and the view, is cut to its
// clip and grown by two pixels. Texts may spill out of their box (a line longer than the box, more lines than it
// holds, the outline), and their real size needs the fonts: their bounds allow one font size of width per byte
// and a font size of height per line, which covers any glyph the game draws. Hosted objects count each sprite
// renderer of their tree, placed as the UI renderer places them.

#include "platform/core/math.h"
#include "platform/render/frame_diff.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::ui {

void AddUiSignature(const UiDrawList& list, float scale, Vec2 origin, FrameSignature& out);

}  // namespace engine::ui
