/*
 * Lists the skeleton files found one folder below UI, reads each and reports its problems and any
 * attachment whose sprite gets no picture. A second pass starts from the fixed list of skeletons
 * the game plays, so it also catches a file that is absent, which the first pass can't see. Both
 * passes share the sorted name list and append to the caller's problems.
 */
#include "app/validate_skeletons.h"

#include <algorithm>
#include <filesystem>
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
  // The error_code overloads keep a missing or unreadable folder from throwing: it just adds no
  // names. Each successful increment clears the error, so one bad subfolder doesn't end the outer
  // loop.
  for (fs::directory_iterator folder(ui, error), end; !error && folder != end; folder.increment(error)) {
    // Files directly in UI, such as the package UI/Win.xml, are passed over here.
    if (!folder->is_directory(error)) continue;
    for (fs::directory_iterator file(folder->path(), error), fileEnd; !error && file != fileEnd; file.increment(error)) {
      if (file->path().extension() != ".xml") continue;
      // The extension is dropped, so UI/SmallHorse/a.xml becomes "UI/SmallHorse/a", the form
      // RequiredSkeletons uses and the search below compares with.
      names.push_back("UI/" + folder->path().filename().string() + "/" + file->path().stem().string());
    }
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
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
    for (const engine::anim::AttachmentData& attachment : file.data->attachments) {
      // The 1 x 1 size is arbitrary, as only the presence of a picture matters.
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
    // Read again for its animations only; the first pass has already reported this file's
    // problems, so they aren't added twice.
    const engine::anim::SkeletonFile file = engine::anim::ReadSkeletonResource(resources, required.resource);
    if (!file.data) continue;
    for (const char* animation : required.animations) {
      if (!file.data->FindAnimation(animation)) {
        problems.push_back(std::string(required.resource) + ".xml: has no animation \"" + animation +
                           "\" (the game plays it)");
      }
    }
  }
  // Counts files found, including those that gave no data.
  return int(names.size());
}

}  // namespace app
