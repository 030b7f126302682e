#pragma once
// Draws a sprite at its object's transform. Data only: the backend reads it when it draws.

#include "platform/core/color.h"
#include "platform/scene/component.h"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  Color color_ = Color::White();
  int sortingOrder_ = 0;
};

}  // namespace engine
