#include "platform/sdl/sdl_system.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"

namespace engine::sdl {

std::unique_ptr<SdlSystem> SdlSystem::Start() {
  // A mouse must not pose as a finger; a finger does move the pointer too (SDL's default), as on a phone, so
  // code that reads only the pointer works on a touch screen.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("cannot start the video system (is there a display?): ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlSystem>(new SdlSystem());
}

SdlSystem::~SdlSystem() { SDL_Quit(); }

}  // namespace engine::sdl
