// The include directions of src/: every `#include` of every .h and .cpp file is read, and each one that points
// up a layer, pulls a third-party header into a folder that may not use it, or names no file is reported with
// its file and line. The table below and the "Layers" table of README.md are the same (a test holds them equal).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace layering {
namespace {

namespace fs = std::filesystem;

// What each layer may include besides itself. A layer is a top folder of src/, except that src/platform/sdl is a
// layer of its own and the rest of src/platform is `platform`.
const std::map<std::string, std::set<std::string>>& Allowed() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"platform", {}},
      {"platform/sdl", {"platform"}},
      {"game", {"platform"}},
      {"services", {"game", "platform"}},
      {"board", {"services", "game", "platform"}},
      {"rules", {"board", "services", "game", "platform"}},
      {"shooting", {"rules", "board", "services", "game", "platform"}},
      {"level", {"shooting", "rules", "board", "services", "game", "platform"}},
      {"progression", {"level", "shooting", "rules", "board", "services", "game", "platform"}},
      {"bot", {"progression", "level", "shooting", "rules", "board", "services", "game", "platform"}},
      {"app",
       {"bot", "progression", "level", "shooting", "rules", "board", "services", "game", "platform", "platform/sdl"}},
  };
  return table;
}

// Third-party headers that only some layers, or folders of a layer, may include: SDL (<SDL...> or "SDL..."),
// nlohmann json (the board reads JSON texts; the host services and the engine's host folder speak JSON with the
// host) and pugixml (only the engine layer reads XML: UI packages, skeletons, string tables).
struct Library {
  std::string name;
  std::function<bool(std::string_view)> names;  // whether an include path is one of the library's headers
  std::set<std::string> layers;                 // layers, or folders below src/ ("platform/host")
};
const std::vector<Library>& Libraries() {
  static const std::vector<Library> libraries = {
      {"SDL headers", [](std::string_view path) { return path.starts_with("SDL"); }, {"platform/sdl", "app"}},
      {"nlohmann json",
       [](std::string_view path) { return path.starts_with("nlohmann/"); },
       {"board", "services", "platform/host"}},
      {"pugixml", [](std::string_view path) { return path.starts_with("pugi"); }, {"platform"}},
  };
  return libraries;
}

// The layer of a path relative to src/ ("rules/game_logic.h" -> "rules"); "" for a file outside every layer.
std::string LayerOf(const std::string& path) {
  const size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  const std::string top = path.substr(0, slash);
  if (top == "platform" && path.compare(slash + 1, 4, "sdl/") == 0) return "platform/sdl";
  return Allowed().count(top) ? top : "";
}

// "SDL headers only in app, platform/sdl"; "pugixml only in platform".
std::string WhereAllowed(const Library& library) {
  if (library.layers.empty()) return "no folder may include " + library.name;
  std::string text = library.name + " only in ";
  bool first = true;
  for (const std::string& layer : library.layers) {
    text += (first ? "" : ", ") + layer;
    first = false;
  }
  return text;
}

struct Include {
  int line = 0;
  bool angled = false;
  std::string path;
};

// The include lines of a source text, outside /* */ comments.
std::vector<Include> ReadIncludes(std::string_view text) {
  std::vector<Include> includes;
  std::istringstream lines{std::string(text)};
  std::string line;
  bool inComment = false;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string code;  // the line without its comments
    for (size_t i = 0; i < line.size(); ++i) {
      if (inComment) {
        if (line.compare(i, 2, "*/") == 0) inComment = false, ++i;
      } else if (line.compare(i, 2, "/*") == 0) {
        inComment = true, ++i;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else {
        code += line[i];
      }
    }
    size_t at = code.find_first_not_of(" \t");
    if (at == std::string::npos || code[at] != '#') continue;
    at = code.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || code.compare(at, 7, "include") != 0) continue;
    at = code.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (code[at] != '"' && code[at] != '<')) continue;
    const char close = code[at] == '"' ? '"' : '>';
    const size_t end = code.find(close, at + 1);
    if (end == std::string::npos) continue;
    includes.push_back({number, close == '>', code.substr(at + 1, end - at - 1)});
  }
  return includes;
}

// Whether a path relative to src/ names a file there.
using SourceFiles = std::function<bool(const std::string&)>;

// The file under src/ an include names, relative to src/: a quoted include is looked up from src/ and then from
// the including file's folder, an angled one only from src/ (src/ is on every include path). Nothing when it
// names no file under src/.
std::optional<std::string> Resolve(const std::string& file, const Include& include, const SourceFiles& exists) {
  std::vector<fs::path> candidates = {fs::path(include.path)};
  if (!include.angled) candidates.push_back(fs::path(file).parent_path() / include.path);
  for (const fs::path& candidate : candidates) {
    const std::string normal = candidate.lexically_normal().generic_string();
    if (normal.empty() || normal.starts_with("..") || fs::path(normal).is_absolute()) continue;
    if (exists(normal)) return normal;
  }
  return std::nullopt;
}

// Every wrong include of one source file, as "src/<file>:<line>: <what is wrong>". `file` is the path relative to
// src/ ("rules/game_logic.cpp").
std::vector<std::string> CheckFile(const std::string& file, std::string_view text, const SourceFiles& exists) {
  std::vector<std::string> violations;
  const std::string layer = LayerOf(file);
  if (layer.empty()) {
    violations.push_back("src/" + file + ": the file lies in no layer");
    return violations;
  }
  for (const Include& include : ReadIncludes(text)) {
    const std::string where = "src/" + file + ":" + std::to_string(include.line) + ": `" + layer + "` ";
    const std::string shown = include.angled ? "<" + include.path + ">" : include.path;
    if (const std::optional<std::string> target = Resolve(file, include, exists)) {
      const std::string other = LayerOf(*target);
      if (other.empty()) {
        violations.push_back(where + "may not include `" + shown + "` (it lies in no layer)");
      } else if (other != layer && !Allowed().at(layer).count(other)) {
        violations.push_back(where + "may not include `" + shown + "`");
      }
      continue;
    }
    const auto library = std::find_if(Libraries().begin(), Libraries().end(),
                                      [&](const Library& candidate) { return candidate.names(include.path); });
    if (library != Libraries().end()) {
      const bool inFolder = std::any_of(library->layers.begin(), library->layers.end(),
                                        [&](const std::string& folder) { return file.starts_with(folder + "/"); });
      if (!library->layers.count(layer) && !inFolder) {
        violations.push_back(where + "may not include `" + shown + "` (" + WhereAllowed(*library) + ")");
      }
    } else if (!include.angled) {
      violations.push_back(where + "includes `" + shown + "`, which is not a file under src/");
    }
  }
  return violations;
}

struct TreeReport {
  int files = 0;
  std::vector<std::string> violations;
};

// Every .h and .cpp file under `root`, in path order.
TreeReport CheckTree(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  const SourceFiles exists = [&](const std::string& relative) { return fs::is_regular_file(root / relative); };
  TreeReport report;
  for (const fs::path& path : files) {
    ++report.files;
    const std::string file = fs::relative(path, root).generic_string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      report.violations.push_back("src/" + file + ": cannot be read");
      continue;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> found = CheckFile(file, text, exists);
    report.violations.insert(report.violations.end(), found.begin(), found.end());
  }
  return report;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

const fs::path kRepository = POPVALE_REPOSITORY_ROOT;

TEST(Layering, EveryIncludeUnderSrcFollowsTheLayers) {
  const TreeReport report = CheckTree(kRepository / "src");
  // A wrong root would find nothing and pass; the tree has well over a hundred sources.
  ASSERT_GT(report.files, 100) << "no sources found under " << (kRepository / "src");
  EXPECT_TRUE(report.violations.empty()) << report.violations.size() << " wrong includes:\n"
                                         << Lines(report.violations);
}

// A few files of a made-up tree, so the cases below do not depend on where real headers live.
bool FakeTreeHas(const std::string& path) {
  static const std::set<std::string> files = {
      "platform/core/log.h", "platform/sdl/sdl_window.h", "game/play_manager.h", "board/level.h",
      "rules/game_logic.h",  "shooting/shooter.h",        "level/game_screen.h", "tools/helper.h",
  };
  return files.count(path) > 0;
}

TEST(Layering, APlantedUpwardIncludeIsReported) {
  EXPECT_EQ(CheckFile("rules/x.cpp", "#include \"board/level.h\"\n#include \"level/game_screen.h\"\n", FakeTreeHas),
            std::vector<std::string>{"src/rules/x.cpp:2: `rules` may not include `level/game_screen.h`"});
}

struct PlantedCase {
  const char* name;
  std::string file;
  std::string text;
  std::vector<std::string> expected;
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.name; }

class LayeringRules : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(LayeringRules, ReportExactlyTheWrongIncludes) {
  const PlantedCase& c = GetParam();
  EXPECT_EQ(CheckFile(c.file, c.text, FakeTreeHas), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, LayeringRules,
    ::testing::Values(
        PlantedCase{"DownwardAndOwnIncludesPass",
                    "level/x.cpp",
                    "#include <vector>\n#include \"level/game_screen.h\"\n#include \"shooting/shooter.h\"\n"
                    "#include \"rules/game_logic.h\"\n#include \"board/level.h\"\n#include \"game/play_manager.h\"\n"
                    "#include \"platform/core/log.h\"\n",
                    {}},
        PlantedCase{
            "EveryViolationOfAFileIsListed",
            "board/x.h",
            "#include \"rules/game_logic.h\"\n#include \"board/level.h\"\n  #  include \"shooting/shooter.h\"\n",
            {"src/board/x.h:1: `board` may not include `rules/game_logic.h`",
             "src/board/x.h:3: `board` may not include `shooting/shooter.h`"}},
        PlantedCase{"PlatformStaysBelowItsBackend",
                    "platform/core/x.cpp",
                    "#include \"platform/sdl/sdl_window.h\"\n#include <SDL.h>\n#include \"game/play_manager.h\"\n",
                    {"src/platform/core/x.cpp:1: `platform` may not include `platform/sdl/sdl_window.h`",
                     "src/platform/core/x.cpp:2: `platform` may not include `<SDL.h>` (SDL headers only in app, "
                     "platform/sdl)",
                     "src/platform/core/x.cpp:3: `platform` may not include `game/play_manager.h`"}},
        PlantedCase{"TheBackendAndTheAppMayUseSdl",
                    "platform/sdl/x.cpp",
                    "#include <SDL.h>\n#include \"SDL_ttf.h\"\n#include \"platform/core/log.h\"\n",
                    {}},
        PlantedCase{
            "AppIncludesEverything",
            "app/x.cpp",
            "#include <SDL_image.h>\n#include \"platform/sdl/sdl_window.h\"\n#include \"level/game_screen.h\"\n",
            {}},
        PlantedCase{"SdlQuotedOutsideTheBackend",
                    "level/x.cpp",
                    "#include \"SDL.h\"\n",
                    {"src/level/x.cpp:1: `level` may not include `SDL.h` (SDL headers only in app, platform/sdl)"}},
        PlantedCase{"JsonOnlyInTheBoard",
                    "rules/x.cpp",
                    "#include <nlohmann/json.hpp>\n",
                    {"src/rules/x.cpp:1: `rules` may not include `<nlohmann/json.hpp>` (nlohmann json only in "
                     "board, platform/host, services)"}},
        PlantedCase{"TheBoardReadsJson", "board/x.cpp", "#include <nlohmann/json.hpp>\n", {}},
        PlantedCase{"TheHostFolderSpeaksJson", "platform/host/x.cpp", "#include <nlohmann/json.hpp>\n", {}},
        PlantedCase{"TheRestOfTheEngineLayerDoesNotReadJson",
                    "platform/ui/x.cpp",
                    "#include <nlohmann/json.hpp>\n",
                    {"src/platform/ui/x.cpp:1: `platform` may not include `<nlohmann/json.hpp>` (nlohmann json only "
                     "in board, platform/host, services)"}},
        PlantedCase{"TheEngineLayerReadsXml", "platform/ui/x.cpp", "#include <pugixml.hpp>\n", {}},
        PlantedCase{"OnlyTheEngineLayerParsesXml",
                    "board/x.cpp",
                    "#include <pugixml.hpp>\n",
                    {"src/board/x.cpp:1: `board` may not include `<pugixml.hpp>` (pugixml only in platform)"}},
        PlantedCase{"AnIncludeOfNoFileIsReported",
                    "shooting/x.cpp",
                    "#include \"shooting/missing.h\"\n#include \"shooter.h\"\n#include \"../board/level.h\"\n",
                    {"src/shooting/x.cpp:1: `shooting` includes `shooting/missing.h`, which is not a file under "
                     "src/"}},
        PlantedCase{"AnAngledProjectIncludeIsCheckedToo",
                    "game/x.cpp",
                    "#include <board/level.h>\n",
                    {"src/game/x.cpp:1: `game` may not include `<board/level.h>`"}},
        PlantedCase{"IncludesInCommentsAreNotRead",
                    "rules/x.cpp",
                    "// #include \"level/game_screen.h\"\n/* #include \"level/game_screen.h\"\n"
                    "#include \"level/game_screen.h\" */\n",
                    {}},
        PlantedCase{"AFolderOutsideTheLayers",
                    "rules/x.cpp",
                    "#include \"tools/helper.h\"\n",
                    {"src/rules/x.cpp:1: `rules` may not include `tools/helper.h` (it lies in no layer)"}}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

// The "Layers" table of README.md: one row per layer, "| `layer` | `below`, `below`, ... |" ("nothing" when
// the layer includes nothing but itself).
std::map<std::string, std::set<std::string>> ReadmeLayers(const fs::path& readme) {
  std::ifstream in(readme);
  std::map<std::string, std::set<std::string>> table;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (line.starts_with("#")) inSection = line == "### Layers";
    if (!inSection || !line.starts_with("| `")) continue;
    std::vector<std::string> names;
    for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open + 1)) {
      const size_t close = line.find('`', open + 1);
      if (close == std::string::npos) break;
      names.push_back(line.substr(open + 1, close - open - 1));
      open = close;
    }
    if (!names.empty()) table[names[0]] = std::set<std::string>(names.begin() + 1, names.end());
  }
  return table;
}

TEST(Layering, TheReadmeShowsTheSameTable) { EXPECT_EQ(ReadmeLayers(kRepository / "README.md"), Allowed()); }

}  // namespace
}  // namespace layering
