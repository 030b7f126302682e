#include "app/validate_skeletons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/art/game_art.h"
#include "level/horse.h"
#include "platform/anim/skeleton_data.h"
#include "platform/anim/skeleton_library.h"
#include "platform/render/sprite.h"
#include "platform/resources/resources.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Resource names of the skeleton files: UI/<Folder>/<Name>.xml, sorted.
std::vector<std::string> SkeletonResources(const std::string& assetsDir) {
  std::vector<std::string> names;
  std::error_code error;
  const fs::path ui = fs::path(assetsDir) / "UI";
  for (fs::directory_iterator folder(ui, error), end; !error && folder != end; folder.increment(error)) {
    if (!folder->is_directory(error)) continue;
    for (fs::directory_iterator file(folder->path(), error), fileEnd; !error && file != fileEnd;
         file.increment(error)) {
      if (file->path().extension() != ".xml") continue;
      names.push_back("UI/" + folder->path().filename().string() + "/" + file->path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// How much larger than the skeleton's own size (the box the game fits the character into) a part may be drawn, or a
// bone may scale the parts on it. The shipped characters stay within 2; past this no design needs it, and the
// drawing would only cost time and memory.
constexpr float kMaxDrawnScale = 16.0f;
// A file with many oversized parts lists this many and says so once.
constexpr int kMaxSizeLines = 8;

std::string Number(float value) {
  const float rounded = std::round(value * 100.0f) / 100.0f;
  std::string text = std::to_string(rounded);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The largest factor a bone's scale reaches, its setup pose times the largest of its animations' scale keys.
std::vector<float> OwnScales(const engine::anim::SkeletonData& data) {
  std::vector<float> scales;
  for (const engine::anim::BoneData& bone : data.bones) {
    scales.push_back(std::max(std::fabs(bone.scale.x), std::fabs(bone.scale.y)));
  }
  std::vector<float> keyed(data.bones.size(), 1.0f);
  for (const engine::anim::AnimationData& animation : data.animations) {
    for (const engine::anim::Timeline& timeline : animation.timelines) {
      if (timeline.kind != engine::anim::TimelineKind::Scale) continue;
      for (const engine::anim::Key& key : timeline.keys) {
        float& largest = keyed[size_t(timeline.target)];
        largest = std::max({largest, std::fabs(key.value[0]), std::fabs(key.value[1])});
      }
    }
  }
  for (size_t i = 0; i < scales.size(); ++i) scales[i] *= keyed[i];
  return scales;
}

// Sizes and scales that would draw a part over kMaxDrawnScale times the skeleton's size: one line each.
void CheckDrawnSizes(const std::string& file, const engine::anim::SkeletonData& data,
                     std::vector<std::string>& problems) {
  const engine::Vec2 size = data.size;
  if (!(size.x >= 1.0f) || !(size.y >= 1.0f)) {
    problems.push_back(file + ": the skeleton's size \"" + Number(size.x) + "," + Number(size.y) +
                       "\" must be at least 1,1 (the box the character is fitted into)");
    return;
  }
  const float box = std::max(size.x, size.y);
  int lines = 0;
  const auto add = [&](const std::string& line) {
    if (++lines <= kMaxSizeLines) problems.push_back(file + ": " + line);
    if (lines == kMaxSizeLines + 1) problems.push_back(file + ": more parts drawn too large, not listed");
  };
  // Scales along the hierarchy (a parent comes before its children); a bone past the limit is reported once,
  // and what hangs on it is not reported again.
  const std::vector<float> own = OwnScales(data);
  std::vector<float> chain(data.bones.size(), 1.0f);
  std::vector<bool> reported(data.bones.size(), false);
  for (size_t i = 0; i < data.bones.size(); ++i) {
    const int parent = data.bones[i].parent;
    chain[i] = own[i] * (parent >= 0 ? chain[size_t(parent)] : 1.0f);
    reported[i] = parent >= 0 && reported[size_t(parent)];
    if (reported[i] || !(chain[i] > kMaxDrawnScale)) continue;
    reported[i] = true;
    add("bone '" + data.bones[i].name + "' scales the parts on it up to " + Number(chain[i]) + " times, more than " +
        Number(kMaxDrawnScale) + " times");
  }
  for (const engine::anim::AttachmentData& attachment : data.attachments) {
    const int bone = data.slots[size_t(attachment.slot)].bone;
    if (reported[size_t(bone)]) continue;
    const float drawn = std::max(attachment.size.x, attachment.size.y) * chain[size_t(bone)];
    if (drawn > kMaxDrawnScale * box) {
      add("attachment '" + attachment.name + "' is drawn up to " + Number(drawn) + " design pixels across, more than " +
          Number(kMaxDrawnScale) + " times the skeleton's size " + Number(box));
    }
  }
}

}  // namespace

const std::vector<RequiredSkeleton>& RequiredSkeletons() {
  static const std::vector<RequiredSkeleton> skeletons = {
      {Popvale::Horse::kSkeletonResource, {"idle", "happly", "win", "lose"}},
      {"UI/SmallHorse/xmhs_SkeletonData", {"animation"}},
  };
  return skeletons;
}

int ValidateSkeletons(const std::string& assetsDir, const engine::Resources& resources,
                      std::vector<std::string>& problems) {
  const std::vector<std::string> names = SkeletonResources(assetsDir);
  const engine::SpriteArt art = MakeGameArt();
  for (const std::string& name : names) {
    const engine::anim::SkeletonFile file = engine::anim::ReadSkeletonResource(resources, name);
    problems.insert(problems.end(), file.problems.begin(), file.problems.end());
    if (!file.data) continue;
    CheckDrawnSizes(name + ".xml", *file.data, problems);
    for (const engine::anim::AttachmentData& attachment : file.data->attachments) {
      if (!art(engine::Sprite(attachment.sprite, 1, 1))) {
        problems.push_back(name + ".xml: attachment '" + attachment.name + "': the sprite \"" + attachment.sprite +
                           "\" has no picture");
      }
    }
  }
  for (const RequiredSkeleton& required : RequiredSkeletons()) {
    if (std::find(names.begin(), names.end(), required.resource) == names.end()) {
      problems.push_back(std::string(required.resource) + ".xml: missing (the game plays this skeleton)");
      continue;
    }
    const engine::anim::SkeletonFile file = engine::anim::ReadSkeletonResource(resources, required.resource);
    if (!file.data) continue;
    for (const char* animation : required.animations) {
      if (!file.data->FindAnimation(animation)) {
        problems.push_back(std::string(required.resource) + ".xml: has no animation \"" + animation +
                           "\" (the game plays it)");
      }
    }
  }
  return int(names.size());
}

}  // namespace app
