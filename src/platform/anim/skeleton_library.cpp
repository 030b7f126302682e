/*
 * Loads skeletons through Resources and ReadSkeleton, then shares the result by name.
 * ReadSkeletonResource hands problems back as data, and SkeletonLibrary::Load logs them, choosing
 * the level by whether any data survived.
 */
#include "platform/anim/skeleton_library.h"

#include "platform/anim/skeleton_reader.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace engine::anim {

SkeletonFile ReadSkeletonResource(const Resources& resources, std::string_view name) {
  SkeletonFile file;
  const TextResource text = resources.ReadText(name);
  if (!text.ok) {
    file.problems.push_back("skeleton " + text.error);
    return file;
  }
  SkeletonReadResult read = ReadSkeleton(text.text, std::string(name) + ".xml");
  file.data = std::move(read.data);
  file.problems = std::move(read.problems);
  return file;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Load(std::string_view name) {
  if (const auto found = cache_.find(name); found != cache_.end()) return found->second;
  SkeletonFile file = ReadSkeletonResource(resources_, name);
  for (const std::string& problem : file.problems) {
    if (file.data) {
      Log::Warning(problem);
    } else {
      Log::Error(problem);
    }
  }
  if (!file.data && file.problems.empty()) Log::Error("skeleton \"" + std::string(name) + "\" cannot be drawn");
  // A nullptr is stored too, so a failed name is neither read nor logged again until Clear empties
  // the cache.
  cache_.emplace(std::string(name), file.data);
  return file.data;
}

}  // namespace engine::anim
