// Feeds arbitrary bytes to the UI package reader as a package file, then builds every item it kept. Any crash,
// sanitizer report, endless loop or broken invariant is a finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_object.h"
#include "platform/ui/ui_package_reader.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLogs();

  const std::string text(reinterpret_cast<const char*>(data), size);
  static const engine::Resources resources("");
  engine::ui::UiPackages packages(resources);
  const engine::ui::UiPackageDesc* desc = packages.AddPackageFromText(text, "UI/Fuzz");
  Check(desc != nullptr);
  Check(desc->name == "Fuzz");
  engine::ui::UiRoot root;
  for (const engine::ui::UiItemDesc& item : desc->items) {
    Check(!item.name.empty());
    auto object = packages.CreateObject("Fuzz", item.name);
    if (!object) continue;
    root.AddView(std::move(object));
  }
  root.Update(0.5f);
  engine::ui::UiDrawList list;
  root.CollectDrawList(list);
  (void)root.HitTest({540.0f, 960.0f});
  return 0;
}
