#pragma once
// The skeleton part of `popvale validate`: every skeleton file (UI/<Folder>/<Name>.xml) reads without problems,
// its bones and slots resolve, every attachment's sprite has a picture in the game's art, no part is drawn far
// larger than the skeleton's size (its own size or its bones' scales, animated ones included), and the skeletons
// the game asks for by name exist with the animations it plays.

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

// The skeletons the code plays, with the animations it asks for; validate and the scenes read this one list.
struct RequiredSkeleton {
  const char* resource;
  std::vector<const char*> animations;
};
const std::vector<RequiredSkeleton>& RequiredSkeletons();

// Appends one line per problem; returns how many skeleton files were checked.
int ValidateSkeletons(const std::string& assetsDir, const engine::Resources& resources,
                      std::vector<std::string>& problems);

}  // namespace app
