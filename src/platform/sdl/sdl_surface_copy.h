#pragma once
// A rectangle of a picture copied straight into an ARGB8888 surface (or an RGB888 one, a window's, whose spare
// byte gets a value nothing reads): what SDL's software renderer does for a texture copy, to the same integer
// results, but with the sampled source rows prepared once and blended in loops the compiler vectorises.
//
// SDL's results reproduced:
//   scaled     nearest neighbour; the source and target rectangles clipped in floating point and rounded as SDL
//              does (a clip changes the sampling steps), then the source column and row of each target pixel as
//              SDL steps through them in 16.16 fixed point: from the start when blending, from half a step when
//              copying without blending (two different SDL loops);
//   blended    tint and alpha multiplied in (each channel times the mod / 255), then premultiplied, then
//              colour + target * (255 - alpha) / 255, all divisions truncating, alpha channel included; an
//              unscaled, untinted, fully opaque blended copy uses SDL's faster rule instead: colour * alpha >> 8 +
//              target * (255 - alpha) >> 8 (alpha: alpha * 255 >> 8 + target * (255 - alpha) >> 8), clear texels
//              left alone and opaque ones copied;
//   unblended  the texels copied.

#include <SDL.h>

#include <vector>

namespace engine::sdl {

// A picture's pixels beside its texture: ARGB8888 words (straight alpha), rows packed.
struct ArgbPixels {
  int width = 0;
  int height = 0;
  std::vector<Uint32> pixels;
};

// False when SDL would take a path CopyIntoSurface does not reproduce: the surface is neither ARGB8888 nor RGB888,
// an unblended
// copy is tinted, or a scaled copy reaches outside the surface (SDL scales it through a temporary surface).
bool CanCopyIntoSurface(const SDL_Surface* surface, const SDL_Rect& from, const SDL_Rect& to, SDL_Color mod,
                        bool blend);
// The surface pixels CopyIntoSurface would draw for these arguments (each of them, unblended, replaced by a
// texel); empty when none.
SDL_Rect CopiedArea(const SDL_Surface* surface, const SDL_Rect& clip, const ArgbPixels& source, const SDL_Rect& from,
                    const SDL_Rect& to);
// Copies `from` (source pixels) onto `to` (surface pixels), drawing only inside `clip` (surface pixels, within the
// surface), tinted by `mod` (alpha included) and blended when `blend`. With `only`, just the pixels inside it are
// drawn, each exactly as the whole copy draws it (the sampling is the one `clip` gives). False, drawing nothing,
// when CanCopyIntoSurface is false or the surface cannot be locked.
bool CopyIntoSurface(SDL_Surface* surface, const SDL_Rect& clip, const ArgbPixels& source, const SDL_Rect& from,
                     const SDL_Rect& to, SDL_Color mod, bool blend, const SDL_Rect* only = nullptr);

}  // namespace engine::sdl
