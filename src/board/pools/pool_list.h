#pragma once
// Lookup in a registry list of pools indexed by an enumeration value. A value beyond the list, or an entry left
// empty, has no pool: one clear log line and nullptr, never an out-of-range read.

#include <string_view>
#include <vector>

namespace engine {
class CloneMap;
}

namespace Popvale {

class ObjectPool;

// `registry` and `list` name the list in the log line ("BubblePool", "ColorBubblePools"); `typeName` is the
// enumeration value's name, or "" for a number without one.
ObjectPool* PoolAt(const std::vector<ObjectPool*>& pools, int index, std::string_view registry, std::string_view list,
                   std::string_view typeName);

// Points every entry that belongs to a copied tree at its copy (registries copied from a template).
void RemapPools(std::vector<ObjectPool*>& pools, const engine::CloneMap& map);

}  // namespace Popvale
