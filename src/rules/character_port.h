#pragma once
// The launcher character as the rules see it: it plays a named animation once or looping on its first track. The
// level connects its `Horse`; with none connected the rules ask nothing. Presentation only: nothing waits for it.

#include <functional>
#include <string_view>

namespace Popvale {

class CharacterPort {
 public:
  // Plays `animation` once; onComplete runs when it has played to its end (not when something replaces it).
  virtual void PlayOnce(std::string_view animation, std::function<void()> onComplete = {}) = 0;
  virtual void PlayLoop(std::string_view animation) = 0;

 protected:
  ~CharacterPort() = default;
};

}  // namespace Popvale
