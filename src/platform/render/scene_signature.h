#pragma once
// The signature (see frame_diff.h) of the world's sprites as the scene renderer draws them: the same draw list
// and order (CollectDrawList), each sprite's corners through Camera::Main(world) into `area` (target pixels,
// y down, where the design sits), sprites wholly outside the area left out as the renderer culls them. Bounds are
// the corners' box grown by two pixels (filtering and whole-pixel snapping reach that far) and cut to the area.
// Without a main camera or with an empty area nothing is drawn, so nothing is added.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame_diff.h"

namespace engine {

class World;
class SpriteRenderer;

// `scratch` is the caller's list kept between frames, so describing a frame allocates nothing.
void AddSceneSignature(const World& world, const Rect& area, FrameSignature& out,
                       std::vector<SpriteRenderer*>& scratch);

}  // namespace engine
