/*
 * Builds a string table's resource name from the shared prefix and the language's suffix.
 */
#include "progression/language_table.h"

namespace Popvale {

std::string StringTableResource(const Language& language) {
  std::string name(kStringTablePrefix);
  name += language.suffix;
  return name;
}

}  // namespace Popvale
