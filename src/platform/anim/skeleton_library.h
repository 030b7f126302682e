#pragma once
// Skeleton files by resource name ("UI/SmallHorse/xmhs_SkeletonData" is UI/SmallHorse/xmhs_SkeletonData.xml),
// read once and kept: every character showing a skeleton shares its data. The engine owns one (Engine::Skeletons).
//
// The first Load of a name reads the file and logs each of its problems once (an error when nothing can be drawn,
// a warning per broken part otherwise); later loads of the name answer from the cache, a failed one included.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.h"

namespace engine {

class Resources;

namespace anim {

struct SkeletonFile {
  std::shared_ptr<const SkeletonData> data;  // nullptr when nothing can be drawn
  std::vector<std::string> problems;
};

// Reads one skeleton resource without logging or caching (the validator reports the lines itself).
SkeletonFile ReadSkeletonResource(const Resources& resources, std::string_view name);

class SkeletonLibrary {
 public:
  explicit SkeletonLibrary(const Resources& resources) : resources_(resources) {}

  // The skeleton, or nullptr (logged the first time) when it is missing or unusable.
  std::shared_ptr<const SkeletonData> Load(std::string_view name);
  void Clear() { cache_.clear(); }

 private:
  const Resources& resources_;
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache_;
};

}  // namespace anim
}  // namespace engine
