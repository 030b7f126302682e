#pragma once
// Reads the text of a package file (the format of assets/UI/README.md) into a UiPackageDesc.
//
// Never throws and never fails as a whole: every problem is one line in `problems` ("UI/Win.xml:12: …", the line
// from the element's place in the file), and the part it concerns is left out: a malformed file gives a package
// without items; an unknown element or a child whose values are wrong is skipped; an unknown attribute, or an
// attribute value out of its bounds, is ignored (the default stays). Every size and count read from the file is
// bounded (the k… constants), so no file can make the reader allocate without limit or recurse without end; a text
// or title longer than a string table may hold (UiStringTable::kMaxTextBytes) is ignored the same way.
//
// Translations: a node with a `tid` found in `translation` gets that text (a button: its title). Sprites: with
// `spriteExists`, a sprite name it does not know is a problem and the image shows nothing.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/ui/ui_package_desc.h"

namespace engine::ui {

class UiStringTable;

struct UiReadOptions {
  const UiStringTable* translation = nullptr;
  std::function<bool(std::string_view sprite)> spriteExists;
};

inline constexpr int kUiMaxNodes = 20000;      // elements of one package
inline constexpr int kUiMaxDepth = 32;         // nesting of elements
inline constexpr float kUiMaxCoordinate = 100000.0f;
inline constexpr float kUiMaxScale = 1000.0f;
inline constexpr float kUiMaxFontSize = 1000.0f;
inline constexpr int kUiMaxPages = 64;
inline constexpr int kUiMaxColumns = 100;
inline constexpr int kUiMaxListItems = 1000;
inline constexpr int kUiMaxKeys = 1000;        // keys of one track
inline constexpr float kUiMaxSeconds = 3600.0f;
inline constexpr int kUiMaxPlayTimes = 1000000;

// `resourceName` is the package's resource ("UI/Win"): its last segment must equal the package's `name`.
std::shared_ptr<UiPackageDesc> ReadUiPackage(std::string_view xml, std::string_view resourceName,
                                             const UiReadOptions& options = {});

}  // namespace engine::ui
