/*
 * Keeps one sink in a function-local static and forwards clip names to it; both static methods
 * reach the same object.
 */
#include "board/bubbles/bubble_sounds.h"

#include <utility>

namespace Popvale {

namespace {
BubbleSounds::Sink& CurrentSink() {
  static BubbleSounds::Sink sink;
  return sink;
}
}  // namespace

void BubbleSounds::Play(std::string_view clip) {
  const Sink& sink = CurrentSink();
  if (sink) sink(clip);
}

BubbleSounds::Sink BubbleSounds::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

}  // namespace Popvale
