/*
 * Gathers what one picture draws and turns it into JSON text. Each Add method first notes its
 * part's name in the draw order, then hands over or fills that part's own list, so the calls must
 * follow the order of drawing. Json() only reads what was gathered.
 */
#include "app/shot_description.h"

#include <algorithm>

#include "platform/core/json_writer.h"
#include "platform/sdl/sdl_ui_renderer.h"

namespace app {

ShotDescription::ShotDescription(int width, int height, const engine::Rect& design)
    : width_(width), height_(height), design_(design) {
  // The UI is fitted to the whole picture, not to the design's rectangle, so its scale and origin
  // are kept apart from design_.
  const engine::sdl::UiView view = engine::sdl::FitUiRoot({width, height});
  uiScale_ = view.scale;
  uiOrigin_ = view.origin;
}

void ShotDescription::Drew(const char* part) {
  // A part keeps the place of its first call: texts, ui, texts gives ["texts", "ui"].
  if (std::find(order_.begin(), order_.end(), part) == order_.end()) order_.emplace_back(part);
}

void ShotDescription::AddSprites(const engine::World& world) {
  Drew("sprites");
  engine::DescribeScene(world, design_, sprites_);
}

void ShotDescription::AddUi(const engine::ui::UiRoot& root) {
  Drew("ui");
  engine::ui::DescribeUi(root, uiScale_, uiOrigin_, ui_);
}

void ShotDescription::AddTexts(const std::string& source, const std::vector<HudText>& texts) {
  Drew("texts");
  // Lines from several calls share one list, so each carries its own source.
  for (const HudText& text : texts) texts_.push_back({source, text});
}

std::string ShotDescription::Json() const {
  engine::JsonWriter json;
  json.BeginObject();
  json.Key("picture").BeginObject(true).Key("width").Integer(width_).Key("height").Integer(height_).EndObject();
  json.Key("design");
  engine::WriteJsonBox(design_, json);
  json.Key("uiScale").Number(uiScale_, 6);
  json.Key("drawOrder").BeginArray(true);
  for (const std::string& part : order_) json.String(part);
  json.EndArray();
  json.Key("sprites");
  engine::WriteSceneDescription(sprites_, json);
  json.Key("ui");
  engine::ui::WriteUiDescription(ui_, json);
  json.Key("texts").BeginArray();
  for (const Line& line : texts_) {
    json.BeginObject();
    json.Key("source").String(line.source);
    json.Key("text").String(line.text.text);
    // Here "picture" is the line's box; the top-level key holds the picture's size.
    json.Key("picture");
    engine::WriteJsonBox(line.text.box, json);
    json.Key("size").Number(line.text.size);
    json.Key("color");
    engine::WriteJsonColor(line.text.color, json);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text();
}

}  // namespace app
