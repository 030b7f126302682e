#pragma once
// Finding a level by its number.
//
// A level is the text resource "Levels/L{n}" (n in decimal, no leading zeros: "Levels/L12"). The game ships
// level texts only: there is no second, engine-format level resource to fall back on, so a missing text is a
// missing level. Every call reads and parses the text again and returns a new level definition.
//
// Nothing here throws or crashes. A missing level and a damaged one each come back as a result with one readable
// problem that names the resource ("Levels/L7: ..."). That problem is returned, not logged: the caller, which
// knows what the level was wanted for, reports it. Only a name with nothing behind it is "no such level"; a
// folder, a FIFO, a link leading outside the assets folder, a dangling link or a link loop is reported as exactly
// that ("Levels/L7: is a dangling link").

#include "board/level_parser.h"

namespace engine {
class Resources;
}

namespace Popvale {

class FileUtils {
 public:
  // The level with this number: LoadLevelFromJson, since level texts are the only level resources.
  static LevelLoadResult LoadLevel(const engine::Resources& resources, int levelNum);
  // Reads "Levels/L{levelNum}" and parses it (see level_parser.h for what is refused). `missing` is set when nothing
  // at all stands behind the resource's name.
  static LevelLoadResult LoadLevelFromJson(const engine::Resources& resources, int levelNum);

  // "Levels/L{levelNum}".
  static std::string LevelResourceName(int levelNum);
};

}  // namespace Popvale
