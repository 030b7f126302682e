// `popvale shot --describe`: beside the picture, the built program writes what the frame draws as JSON.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "command_files.h"
#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

using app_test::Outcome;
using nlohmann::ordered_json;

// Runs the built program with --describe and checks the JSON it writes against the picture,
// against the frame that was asked for and against a second run. Tests of a single frame go
// through Described, which completes the command line, runs it and hands back the parsed document;
// the others build a whole command line and call Run, because they compare raw bytes or expect a
// failure. Output goes to the fixture's scratch folder, where one base name ties a frame's .png to
// its .json.
class ShotDescribeTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The arguments go through as they stand, so the caller supplies the command itself; the bad-use
  // cases need that to put --describe under another command or under none.
  Outcome Run(std::vector<std::string> args) const {
    return app_test::RunPopvale(args, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "POPVALE_VERBOSE"});
  }

  // A shot described into `name`, its document read back (null when the run failed).
  ordered_json Described(std::vector<std::string> args, const std::string& name) const {
    // The command goes first and the output options last, so callers pass only what selects the
    // frame. The name "level" gives level.png and level.json.
    args.insert(args.begin(), "shot");
    args.insert(args.end(), {"--out", Path(name + ".png"), "--describe", Path(name + ".json")});
    const Outcome run = Run(args);
    // gtest's ASSERT macros work only in functions returning void, so a failure is recorded here
    // and null returned. Callers must stop on it with ASSERT_TRUE(frame.is_object()) before
    // reading any key.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (run.exitCode != 0) return nullptr;
    return ordered_json::parse(app_test::ReadFile(Path(name + ".json")));
  }

  // Must stay declared above folder_: members are initialised in declaration order, and folder_
  // takes its path from this one.
  Popvale::support::ScratchDir scratch_;
  std::filesystem::path folder_ = scratch_.Path();
};

// ordered_json keeps keys in the order the file has them, so comparing this list checks the order
// as well as the names.
std::vector<std::string> KeysOf(const ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The box must hold all four keys, since operator[] on a const json object requires the key to
// exist. An empty box fails even when its corner lies in the picture.
bool Inside(const ordered_json& box, int width, int height) {
  const float x = box["x"], y = box["y"], w = box["width"], h = box["height"];
  // Two decimals in the file: a box at the picture's edge may reach a hundredth past it.
  return w > 0 && h > 0 && x >= -0.01f && y >= -0.01f && x + w <= float(width) + 0.01f &&
         y + h <= float(height) + 0.01f;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

TEST_F(ShotDescribeTest, ALevelFrameListsItsBubblesAndItsHudWhereThePictureShowsThem) {
  const ordered_json frame = Described({"--level", "1", "--size", "540x960"}, "level");
  ASSERT_TRUE(frame.is_object());
  EXPECT_EQ(KeysOf(frame),
            (std::vector<std::string>{"picture", "design", "uiScale", "drawOrder", "sprites", "ui", "texts"}));
  EXPECT_EQ(frame["picture"], ordered_json::parse(R"({"width": 540, "height": 960})"));
  EXPECT_EQ(frame["drawOrder"], ordered_json::parse(R"(["sprites", "ui"])"));

  const std::unique_ptr<SDL_Surface, SurfaceDeleter> loaded(IMG_Load(Path("level.png").c_str()));
  ASSERT_TRUE(loaded);
  // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, which the pixel
  // reads below depend on, whatever format the PNG loaded as.
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  ASSERT_TRUE(picture);

  int bubbles = 0;
  float firstPerUnit = 0.0f;
  for (const ordered_json& sprite : frame["sprites"]) {
    ASSERT_EQ(KeysOf(sprite),
              (std::vector<std::string>{"sprite", "object", "world", "picture", "layer", "order", "color"}));
    const std::string name = sprite["sprite"];
    // Sprites other than colour bubbles get only the key check above.
    if (!name.starts_with("ColorBubble_")) continue;
    ++bubbles;
    const ordered_json& box = sprite["picture"];
    EXPECT_TRUE(Inside(box, 540, 960)) << sprite.dump();
    // One camera for every bubble: the same picture pixels per world unit (the launcher's are smaller bubbles).
    const float perUnit = float(box["width"]) / float(sprite["world"]["width"]);
    // The first bubble sets the scale and the later ones must match it within 2 percent.
    if (bubbles == 1) firstPerUnit = perUnit;
    EXPECT_NEAR(perUnit, firstPerUnit, firstPerUnit * 0.02f) << sprite.dump();
    // The picture draws the bubble where its box says.
    const int x = int(float(box["x"]) + float(box["width"]) / 2), y = int(float(box["y"]) + float(box["height"]) / 2);
    // Rows are stepped by pitch, the surface's bytes per row, which may be more than 540 * 4.
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    // The sum runs from 0 to 765, so this only rules out a dark pixel at the bubble's centre; it
    // does not check the colour.
    EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 200) << name << " at " << x << ", " << y;
  }
  // Keeps the loop from passing because it met no bubbles.
  EXPECT_GT(bubbles, 20);

  // The HUD is the level's UI: its score along the top of the picture, and no line drawn outside the UI.
  const ordered_json* score = nullptr;
  for (const ordered_json& object : frame["ui"]) {
    if (object["path"] == "GameUi.Top.ScoreWidget.scoreText") score = &object;
  }
  ASSERT_NE(score, nullptr) << frame["ui"].dump();
  EXPECT_EQ((*score)["text"], "0");
  EXPECT_TRUE(Inside((*score)["picture"], 540, 960)) << score->dump();
  // y grows downwards, so the top of the score's box must lie above pixel row 144 of 960.
  EXPECT_LT(float((*score)["picture"]["y"]), 960 * 0.15f) << score->dump();
  EXPECT_TRUE(frame["texts"].empty()) << frame["texts"].dump();
}

TEST_F(ShotDescribeTest, AUiFrameListsEveryObjectByPathWithItsTextPagesAndHostedSprites) {
  const ordered_json frame = Described(
      {"--scene", "ui", "--package", "Win", "--controller", "stars=2", "--mascot", "--size", "540x960"}, "win");
  ASSERT_TRUE(frame.is_object());
  EXPECT_EQ(frame["drawOrder"], ordered_json::parse(R"(["ui"])"));
  EXPECT_EQ(frame["uiScale"], 0.5);
  const ordered_json& objects = frame["ui"];
  ASSERT_FALSE(objects.empty());
  EXPECT_EQ(objects[0]["path"], "Main");
  EXPECT_EQ(objects[0]["item"], "ui://Win/Main");

  std::vector<std::string> seen;
  // Gives a pointer into the document, or null when no object has that path, so each result is
  // asserted before it is used.
  const auto find = [&](const std::string& path) -> const ordered_json* {
    for (const ordered_json& object : objects) {
      if (object["path"] == path) return &object;
    }
    return nullptr;
  };
  for (const ordered_json& object : objects) {
    const std::string path = object["path"];
    // Parents come before their children, and every object is of the package.
    const size_t dot = path.rfind('.');
    // For "Main.n4.txt_done" the parent "Main.n4" must already have been seen. A path without a
    // dot is a root and has no parent to look for.
    if (dot != std::string::npos) {
      EXPECT_NE(std::find(seen.begin(), seen.end(), path.substr(0, dot)), seen.end()) << path;
    }
    seen.push_back(path);
    EXPECT_EQ(object["package"], "Win") << path;
    EXPECT_EQ(object["button"], object["kind"] == "button") << path;
    // A box in the picture is the design box at half scale.
    for (const char* key : {"x", "y", "width", "height"}) {
      // With two decimals in the file, rounding can put the picture value off by 0.005 and half
      // the design value by 0.0025, together 0.0075, which the tolerance covers.
      EXPECT_NEAR(float(object["picture"][key]), float(object["design"][key]) * 0.5f, 0.011f) << path << " " << key;
    }
  }

  const ordered_json* panel = find("Main.n4");
  ASSERT_TRUE(panel);
  // Compares the whole array, so a second controller on the panel would fail too.
  EXPECT_EQ((*panel)["controllers"], ordered_json::parse(R"([{"name": "stars", "page": "two", "index": 2}])"));
  // The page lights two stars of three.
  for (const auto& [star, sprite] : {std::pair{"Main.n4.stars_2", "UI_Star"}, {"Main.n4.stars_3", "UI_StarEmpty"}}) {
    const ordered_json* object = find(star);
    ASSERT_TRUE(object) << star;
    EXPECT_EQ((*object)["sprite"], sprite) << star;
    // An object without text carries null, not an empty string.
    EXPECT_EQ((*object)["text"], nullptr) << star;
  }
  const ordered_json* done = find("Main.n4.txt_done");
  ASSERT_TRUE(done);
  EXPECT_EQ((*done)["kind"], "text");
  EXPECT_EQ((*done)["text"], "Level complete!");
  const ordered_json* button = find("Main.n4.btn_Continue");
  ASSERT_TRUE(button);
  EXPECT_EQ((*button)["button"], true);
  ASSERT_TRUE(find("Main.n4.btn_Continue.title"));
  EXPECT_EQ((*find("Main.n4.btn_Continue.title"))["text"], "Continue");

  // The mascot's graph lists the character's sprites, drawn inside the picture.
  const ordered_json* mascot = find("Main.n4.n77");
  ASSERT_TRUE(mascot);
  EXPECT_EQ((*mascot)["kind"], "graph");
  ASSERT_GT((*mascot)["hosted"].size(), 3u);
  for (const ordered_json& sprite : (*mascot)["hosted"]) {
    EXPECT_TRUE(std::string(sprite["sprite"]).starts_with("Horse_")) << sprite.dump();
    EXPECT_TRUE(Inside(sprite["picture"], 540, 960)) << sprite.dump();
  }
  for (const ordered_json& object : objects) {
    if (object["kind"] != "graph") {
      EXPECT_TRUE(object["hosted"].empty()) << object["path"];
    }
  }
}

TEST_F(ShotDescribeTest, TheSameFrameGivesTheSameFile) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"shot", "--level", "2", "--frames", "20", "--size", "270x480"},
                                             {"shot", "--scene", "ui", "--package", "Pause", "--size", "270x480"}}) {
    std::vector<std::string> texts;
    for (const char* name : {"one", "two"}) {
      // Each run starts from a fresh copy, so the second does not also carry the first one's
      // output options.
      std::vector<std::string> run = args;
      run.insert(run.end(),
                 {"--out", Path(std::string(name) + ".png"), "--describe", Path(std::string(name) + ".json")});
      const Outcome outcome = Run(run);
      ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
      // The two runs write to different names, so their texts can match only if the JSON leaves
      // the output paths out.
      texts.push_back(app_test::ReadFile(Path(std::string(name) + ".json")));
    }
    // Two empty files would also compare equal.
    EXPECT_GT(texts[0].size(), 100u) << args[1];
    EXPECT_EQ(texts[0], texts[1]) << args[1];
  }
}

// Exit code 1 is for a description that could not be written, 2 for a command line that is wrong:
// an empty or absent value, or --describe outside shot.
TEST_F(ShotDescribeTest, BadUseSaysSoOnOneLine) {
  const std::string never = Path("never.json");
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  } cases[] = {
      {{"shot", "--scene", "gallery", "--out", Path("a.png"), "--describe", Path("no/such/folder/d.json")},
       1,
       "cannot write " + Path("no/such/folder/d.json") + ": "},
      {{"shot", "--scene", "gallery", "--out", Path("b.png"), "--describe", folder_.string()}, 1, "cannot write"},
      {{"shot", "--scene", "gallery", "--out", Path("c.png"), "--describe", ""}, 2, "--describe"},
      {{"shot", "--scene", "gallery", "--out", Path("d.png"), "--describe"}, 2, "--describe"},
      {{"autoplay", "--levels", "1-1", "--describe", never}, 2, "--describe"},
      {{"validate", "--describe", never}, 2, "--describe"},
      {{"--describe", never, "--frames", "1"}, 2, "--describe"},
  };
  for (const auto& c : cases) {
    const Outcome run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << ": " << run.err;
    // Only failed writes are held to a single line; usage errors need only name the option.
    if (c.exitCode == 1) {
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(never));
  }
  // The failed write must not have created the folders missing from its path.
  EXPECT_FALSE(std::filesystem::exists(Path("no/such/folder")));
}

}  // namespace
