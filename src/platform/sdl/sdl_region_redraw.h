#pragma once
// Draws a frame again over part of a target that still shows the previous frame: drawing is clipped to the
// region (target pixels), the region is filled with the background, `draw` runs, and the renderer's clip is
// restored. Drawing code that sets clips of its own must keep within the clip it finds (the scene and UI
// renderers do), so the pixels outside the region stay as they were and those inside come out as a full redraw
// would draw them.

#include <functional>

#include "platform/core/color.h"
#include "platform/render/frame_diff.h"

struct SDL_Renderer;

namespace engine::sdl {

void RedrawRegion(SDL_Renderer* renderer, const PixelBox& region, Color background, const std::function<void()>& draw);

}  // namespace engine::sdl
