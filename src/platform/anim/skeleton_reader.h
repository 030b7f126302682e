#pragma once
// Reads a skeleton file (assets/UI/README.md, "Skeletons") into SkeletonData.
//
// Nothing in the file can crash the reader, make it loop or make it allocate without bound: counts are capped
// (kMax... below), numbers must be finite and within kMaxCoordinate, and a bone may only name a parent declared
// before it, so the hierarchy can never hold a cycle. A broken element is left out with one problem line
// "FILE:LINE: what", and whatever depended on it is left out too (a slot on a missing bone, a key naming a
// missing attachment). A file that is not XML, has no <skeleton> root or no usable bone gives no data at all.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.h"

namespace engine::anim {

inline constexpr int kMaxBones = 256;
inline constexpr int kMaxSlots = 256;
inline constexpr int kMaxAttachments = 1024;
inline constexpr int kMaxAnimations = 64;
inline constexpr int kMaxTimelinesPerAnimation = 512;
inline constexpr int kMaxKeysPerTimeline = 1024;
inline constexpr float kMaxCoordinate = 100000.0f;
inline constexpr float kMaxDuration = 600.0f;
inline constexpr float kMinDuration = 0.01f;

struct SkeletonReadResult {
  // nullptr when the file gives nothing to draw.
  std::shared_ptr<const SkeletonData> data;
  // One line per problem, each starting with the file name (and line when known).
  std::vector<std::string> problems;
};

// `fileName` only names the file in problem lines.
SkeletonReadResult ReadSkeleton(std::string_view text, std::string_view fileName);

}  // namespace engine::anim
