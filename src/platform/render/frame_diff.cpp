/*
 * Works out which target pixels to draw again by comparing two frames' lists of drawn items. Each
 * item is a pixel box and a hash of its look; ChangedRegion pairs equal items and unites the boxes
 * of those left unpaired or drawn in a new order, and RedrawPlanner adds what changed in the frame
 * before. Plan swaps signatures and updates its state, so call it once per frame and clear the
 * signature it hands back before refilling it.
 */
#include "platform/render/frame_diff.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <tuple>
#include <utility>

namespace engine {

void PixelBox::Unite(const PixelBox& other) {
  if (other.Empty()) return;
  // An empty box's corners can lie anywhere, so they must stay out of the min and max.
  if (Empty()) {
    *this = other;
    return;
  }
  x0 = std::min(x0, other.x0);
  y0 = std::min(y0, other.y0);
  x1 = std::max(x1, other.x1);
  y1 = std::max(y1, other.y1);
}

PixelBox PixelBox::Within(const PixelBox& limit) const {
  const PixelBox inside = {std::max(x0, limit.x0), std::max(y0, limit.y0), std::min(x1, limit.x1),
                           std::min(y1, limit.y1)};
  return inside.Empty() ? PixelBox{} : inside;
}

PixelBox PixelBox::Around(float xMin, float yMin, float xMax, float yMax, int margin) {
  // Not a number or beyond int: nothing sensible is drawn there, so such a box is taken as empty.
  constexpr float kLimit = float(INT_MAX / 2);
  const auto fine = [](float v) { return std::isfinite(v) && std::fabs(v) < kLimit; };
  if (!fine(xMin) || !fine(yMin) || !fine(xMax) || !fine(yMax) || xMax < xMin || yMax < yMin) return {};
  // Rounds outwards before growing: x from 1.2 to 3.5 with margin 1 becomes [0, 5).
  return {int(std::floor(xMin)) - margin, int(std::floor(yMin)) - margin, int(std::ceil(xMax)) + margin,
          int(std::ceil(yMax)) + margin};
}

SignatureHash& SignatureHash::Add(uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    value_ ^= (value >> (8 * i)) & 0xFFu;
    value_ *= 1099511628211ull;
  }
  return *this;
}

SignatureHash& SignatureHash::Add(float value) { return Add(uint64_t(std::bit_cast<uint32_t>(value))); }

SignatureHash& SignatureHash::Add(std::string_view text) {
  // The length goes in first, so "ab" then "c" feeds different bytes than "a" then "bc".
  Add(uint64_t(text.size()));
  for (const char c : text) {
    value_ ^= uint64_t(static_cast<unsigned char>(c));
    value_ *= 1099511628211ull;
  }
  return *this;
}

void FrameSignature::Add(const PixelBox& bounds, uint64_t look) {
  if (!bounds.Empty()) items_.push_back({bounds, look});
}

namespace {

auto Key(const DrawnItem& item) {
  return std::make_tuple(item.look, item.bounds.x0, item.bounds.y0, item.bounds.x1, item.bounds.y1);
}

}  // namespace

PixelBox ChangedRegion(const FrameSignature& previous, const FrameSignature& next) {
  const std::vector<DrawnItem>& before = previous.Items();
  const std::vector<DrawnItem>& after = next.Items();
  // The old items sorted by key (then drawing order), so equal items are found together and taken in order.
  std::vector<int> sorted(before.size());
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = int(i);
  std::sort(sorted.begin(), sorted.end(), [&](int a, int b) {
    return std::make_pair(Key(before[size_t(a)]), a) < std::make_pair(Key(before[size_t(b)]), b);
  });
  std::vector<int> taken(sorted.size(), 0);  // per run start: how many of the run are matched
  std::vector<bool> matched(before.size(), false);

  PixelBox region;
  int latestOld = -1;
  for (const DrawnItem& item : after) {
    const auto run = std::lower_bound(sorted.begin(), sorted.end(), Key(item),
                                      [&](int old, const auto& key) { return Key(before[size_t(old)]) < key; });
    const size_t start = size_t(run - sorted.begin());
    // Two equal old items at sorted positions 4 and 5 are picked in turn; a third equal new item
    // reaches 6, where the key differs, and counts as new.
    const size_t pick = start + size_t(start < taken.size() ? taken[start] : 0);
    if (pick >= sorted.size() || Key(before[size_t(sorted[pick])]) != Key(item)) {
      region.Unite(item.bounds);  // new, or changed
      continue;
    }
    ++taken[start];
    const int old = sorted[pick];
    matched[size_t(old)] = true;
    // When A, B becomes B, A, B matches old index 1, then A matches 0, so only A's box is added.
    if (old < latestOld) region.Unite(item.bounds);  // now drawn after an item it used to be drawn before
    latestOld = std::max(latestOld, old);
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (!matched[i]) region.Unite(before[i].bounds);  // gone, or changed
  }
  return region;
}

PixelBox RedrawPlanner::Plan(FrameSignature& next, const PixelBox& whole) {
  PixelBox region = whole_ ? whole : ChangedRegion(shown_, next).Within(whole);
  const PixelBox changed = region;
  region.Unite(settling_.Within(whole));
  // Keeps this frame's own change, not the united region, which would otherwise feed itself and
  // never become empty.
  settling_ = changed;
  whole_ = false;
  std::swap(shown_, next);
  return region;
}

}  // namespace engine
