#include "board/file_utils.h"

#include "platform/resources/resources.h"

namespace Popvale {

std::string FileUtils::LevelResourceName(int levelNum) { return "Levels/L" + std::to_string(levelNum); }

LevelLoadResult FileUtils::LoadLevel(const engine::Resources& resources, int levelNum) {
  return LoadLevelFromJson(resources, levelNum);
}

LevelLoadResult FileUtils::LoadLevelFromJson(const engine::Resources& resources, int levelNum) {
  const std::string name = LevelResourceName(levelNum);
  if (!resources.Exists(name)) {
    LevelLoadResult result;
    result.missing = true;
    result.error = name + ": no such level (there is no level " + std::to_string(levelNum) + ")";
    return result;
  }
  const engine::TextResource text = resources.LoadText(name);
  if (!text.ok) {
    // LoadText has logged its own line, which names the resource.
    LevelLoadResult result;
    result.error = name + ": " + text.error;
    return result;
  }
  return ParseLevelText(name, text.text);
}

}  // namespace Popvale
