#pragma once
// A loader shows the item at a "ui://" address: a sprite item draws its picture, a component item is built inside
// the loader as its only child. `fill`: scale (fit inside, keep the aspect, centred), stretch (fill the box),
// none (natural size at the top-left). An address that names nothing shows nothing (one log line).

#include <memory>
#include <string>

#include "platform/ui/ui_object.h"

namespace engine::ui {

class UiPackages;
enum class UiFill : uint8_t { Scale, Stretch, None };

class UiLoader : public UiObject {
 public:
  UiLoader() : UiObject(UiKind::Loader) {}

  UiFill fill = UiFill::Scale;

  // Resolves the address through the registry the loader was built by (set by the builder).
  void SetUrl(std::string url) override;
  std::string Url() const override { return url_; }
  void SetColor(Color color) override { picture_.color = color; }
  Color GetColor() const override { return picture_.color; }

  // What the builder and the registry use to fill the loader.
  void SetPackages(UiPackages* packages) { packages_ = packages; }
  void SetAddress(std::string url) { url_ = std::move(url); }
  void ShowPicture(const std::string& sprite, Vec2 naturalSize);
  void ShowComponent(std::unique_ptr<UiObject> content);
  void Clear();
  // The sprite shown, empty when none (or when a component is shown).
  std::string SpriteName() const override { return picture_.sprite; }
  UiObject* Content() const { return ChildCount() > 0 ? ChildAt(0) : nullptr; }

  void CollectSelf(UiDrawList& list, const UiDrawState& state) const override;

 private:
  // The box (offset and size in the loader's space) content of `natural` size gets under `fill`.
  void Fit(Vec2 natural, Vec2& offset, Vec2& size) const;

  UiPackages* packages_ = nullptr;
  std::string url_;
  UiPicture picture_;
  Vec2 naturalSize_ = {0.0f, 0.0f};
};

}  // namespace engine::ui
