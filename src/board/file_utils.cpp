/*
 * Turns a level number into a resource name, looks up what stands behind it, reads the text and
 * passes both to ParseLevelText. A failed step returns at once with an error that starts with the
 * resource name.
 */
#include "board/file_utils.h"

#include "platform/resources/resources.h"

namespace Popvale {

std::string FileUtils::LevelResourceName(int levelNum) { return "Levels/L" + std::to_string(levelNum); }

LevelLoadResult FileUtils::LoadLevel(const engine::Resources& resources, int levelNum) {
  return LoadLevelFromJson(resources, levelNum);
}

LevelLoadResult FileUtils::LoadLevelFromJson(const engine::Resources& resources, int levelNum) {
  const std::string name = LevelResourceName(levelNum);
  const engine::ResourceLookup lookup = resources.Examine(name);
  if (!lookup.found) {
    LevelLoadResult result;
    result.missing = lookup.missing;
    result.error = lookup.missing ? name + ": no such level (there is no level " + std::to_string(levelNum) + ")"
                                  : name + ": " + lookup.reason;
    return result;
  }
  // A successful lookup does not promise a readable text, so the read has its own failure path,
  // which falls back to `error` when `reason` is empty.
  const engine::TextResource text = resources.ReadText(name);
  if (!text.ok) {
    LevelLoadResult result;
    result.missing = text.missing;
    result.error = name + ": " + (text.reason.empty() ? text.error : text.reason);
    return result;
  }
  return ParseLevelText(name, text.text);
}

}  // namespace Popvale
