#pragma once
// The 26-point rounded square at the top of a step's card: the step's symbol
// in its tint while idle, a turning arc while the step runs, and a tick,
// dash or cross once it is done, ran over or failed.
#include <memory>
#include <string>

#include "installer/window/CardLook.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/View.h"

namespace gp::installer {

class BadgeBox : public View {
 public:
  static constexpr double kSide = 26;
  static constexpr double kSymbolSide = 15;
  static constexpr double kSymbolPoints = 13;
  static constexpr double kTurn = 0.75;  // seconds per turn of the spinner
  static constexpr const char* kSpinKey = "spin";

  BadgeBox(std::string symbol, DynamicColor tint);

  void configure(CardState state);

  void updateLayer() override;

 private:
  void drawSymbol(const CardLook& look);

  std::string symbol_;
  DynamicColor tint_;
  CardState state_ = CardState::idle;
  std::shared_ptr<Layer> symbolLayer_;        // "symbol"
  std::shared_ptr<ShapeLayer> shape_;         // "shape": tick, dash or cross
  std::shared_ptr<ShapeLayer> spinner_;       // "spinner"
  Color drawnTint_ = Color::clear();          // what the symbol image shows
  double drawnScale_ = 0;
};

}  // namespace gp::installer
