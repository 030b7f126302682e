/*
 * Narrows the renderer's clip to one box, paints that box with the background colour and runs the
 * caller's drawing inside it. The clip and the draw blend mode are put back; the draw colour stays
 * at the background.
 */
#include "platform/sdl/sdl_region_redraw.h"

#include <SDL.h>

#include "platform/sdl/sdl_draw_math.h"

namespace engine::sdl {

void RedrawRegion(SDL_Renderer* renderer, const PixelBox& region, Color background, const std::function<void()>& draw) {
  if (region.Empty()) return;
  SDL_Rect previous = {0, 0, 0, 0};
  const bool hadClip = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
  if (hadClip) SDL_RenderGetClipRect(renderer, &previous);
  const SDL_Rect clip = {region.x0, region.y0, region.Width(), region.Height()};
  SDL_RenderSetClipRect(renderer, &clip);
  // SDL_RenderClear ignores the clip; a fill keeps to it. Drawn as a copy, not blended, like a clear.
  const SDL_Color colour = ToSdlColor(background);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer, &mode);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
  SDL_RenderFillRect(renderer, &clip);
  // Restored before the callback runs, so it meets the caller's blend mode, not NONE.
  SDL_SetRenderDrawBlendMode(renderer, mode);
  if (draw) draw();
  // Null turns clipping off; the zeroed rectangle would leave an empty clip in force.
  SDL_RenderSetClipRect(renderer, hadClip ? &previous : nullptr);
}

}  // namespace engine::sdl
