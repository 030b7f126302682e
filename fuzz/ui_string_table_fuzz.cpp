// Feeds arbitrary bytes to the UI string-table reader. Any crash, sanitizer report or broken invariant is a
// finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_checks.h"
#include "platform/ui/ui_string_table.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto table = engine::ui::UiStringTable::Parse(text, "MultisourceXML/Multisource_fuzz.xml");
  Check(table != nullptr);
  Check(table->Size() <= engine::ui::UiStringTable::kMaxStrings);
  for (const auto& [id, value] : table->Strings()) {
    Check(!id.empty());
    Check(value.size() <= engine::ui::UiStringTable::kMaxTextBytes);
    Check(table->Find(id) == &value);
  }
  for (const std::string& problem : table->Problems()) Check(problem.starts_with("MultisourceXML/Multisource_fuzz.xml:"));
  return 0;
}
