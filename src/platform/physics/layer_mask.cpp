/*
 * Builds 32-bit layer masks from numbers or names, and keeps the one name table that the lookups
 * and Register share. Names are resolved when a mask is built, so a name must be registered before
 * a mask asks for it; the finished mask holds only bits.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/log.h"

namespace engine {

namespace {
// Built on first call, so the two fixed names are in place even when another file's static
// initializer registers or looks up a layer.
std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> initial;
    initial[LayerNames::kDefault] = "Default";
    initial[LayerNames::kUI] = "UI";
    return initial;
  }();
  return names;
}
}  // namespace

LayerMask LayerMask::FromLayers(std::initializer_list<int> layers) {
  LayerMask mask;
  for (const int layer : layers) {
    if (layer < 0 || layer >= kLayerCount) {
      Log::Error("LayerMask: layer " + std::to_string(layer) + " is not 0 to 31 and was left out");
      continue;
    }
    // The unsigned 1 keeps the shift to bit 31 well defined. Layers 0 and 5 give 1 | 32 = 33, and
    // a repeated layer changes nothing.
    mask.bits |= 1u << unsigned(layer);
  }
  return mask;
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (const std::string_view name : names) {
    const int layer = LayerNames::NameToLayer(name);
    if (layer < 0) {
      Log::Error("LayerMask: no layer is named \"" + std::string(name) + "\"; it was left out");
      continue;
    }
    mask.bits |= 1u << unsigned(layer);
  }
  return mask;
}

namespace LayerNames {

int NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first
  // unnamed layer.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (names[size_t(layer)] == name) return layer;
  }
  return -1;
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[size_t(layer)];
}

bool Register(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerNames::Register refused: layer " + std::to_string(layer) + " is not 0 to 31");
    return false;
  }
  if (name.empty()) {
    Log::Error("LayerNames::Register refused: layer " + std::to_string(layer) + " cannot get an empty name");
    return false;
  }
  auto& names = Names();
  std::string& current = names[size_t(layer)];
  if (current == name) return true;
  if (!current.empty()) {
    Log::Error("LayerNames::Register refused: layer " + std::to_string(layer) + " is already named \"" + current +
               "\"");
    return false;
  }
  // This layer is known to be unnamed by now, so any owner found is a different layer.
  const int owner = NameToLayer(name);
  if (owner >= 0) {
    Log::Error("LayerNames::Register refused: \"" + std::string(name) + "\" already names layer " +
               std::to_string(owner));
    return false;
  }
  current = std::string(name);
  return true;
}

}  // namespace LayerNames

}  // namespace engine
