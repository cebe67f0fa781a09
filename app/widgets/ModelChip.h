#pragma once
// The model name in its family colour (opus, sonnet, haiku, else the
// secondary label colour).
#include <string>

#include "app/settings/AppSettings.h"
#include "app/widgets/TintedChip.h"

namespace gp {

class ModelChip : public TintedChip {
 public:
  explicit ModelChip(const AppSettings& settings) : settings_(settings) {}

  void configure(const std::string& model);

 private:
  const AppSettings& settings_;
};

}  // namespace gp
