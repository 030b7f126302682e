#pragma once
// Layer masks select which object layers (GameObject::Layer, 0 to 31) a query sees, and LayerNames gives the
// layers their names.
//
// Two names are fixed: "Default" is layer 0 and "UI" is layer 5. Other layers get a name by Register, usually
// once at start-up; names are process-wide, like the layers themselves.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kLayerCount = 32;

struct LayerMask {
  // Bit n set: layer n is included. A default mask includes nothing.
  uint32_t bits = 0;

  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask None() { return {0u}; }
  // Layers outside 0 to 31 are left out with a log line.
  static LayerMask FromLayers(std::initializer_list<int> layers);
  // Unknown names are left out with a log line.
  static LayerMask FromNames(std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && ((bits >> unsigned(layer)) & 1u) != 0;
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

namespace LayerNames {
inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;

// The layer with this name, or -1 when no layer has it.
int NameToLayer(std::string_view name);
// The name of a layer, or an empty text when it has none (or is out of range).
std::string LayerToName(int layer);
// Names a layer. Refused with a log line (false) when the layer is out of range, already has another name, or
// the name is empty or taken by another layer. Naming a layer again with its own name is accepted.
bool Register(int layer, std::string_view name);
}  // namespace LayerNames

}  // namespace engine
