#pragma once
// A plain colour blended straight into a 32-bit surface: what SDL's software renderer does for a blended fill
// rectangle, to the same integer results (each channel: colour * alpha / 255 + target * (255 - alpha) / 255,
// both divisions truncating, alpha channel included), but in a loop the compiler vectorises, several times
// faster over a full-screen backdrop.

#include <SDL.h>

namespace engine::sdl {

// True when `surface` is a 32-bit format of 8-bit channels, red, green, blue and alpha or a spare byte (the
// formats the blend treats byte by byte; the spare byte of a format without alpha gets a value nothing reads).
bool CanBlendInto(const SDL_Surface* surface);
// Blends `color` over `rect` of the surface (clipped to the surface); false, drawing nothing, when the format is
// not one CanBlendInto accepts or the surface cannot be locked.
bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color);

}  // namespace engine::sdl
