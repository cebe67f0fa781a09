#pragma once
// The installer window's content: the icon on its glow, the headline and
// subhead, the row of three step cards, the slot where the main button and
// the progress bar take turns, and the uninstall link, held in place by 33
// constraints. 440 points wide; its height follows from the headline's font.
// Subviews carry identifiers ("headline", "primary", "card.hooks" …) so a
// test can find them; this class only builds and holds them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "installer/ILang.h"
#include "installer/InstallStep.h"
#include "installer/window/CapabilityCard.h"
#include "installer/window/GlowView.h"
#include "installer/window/PillButton.h"
#include "installer/window/ProgressBar.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"

namespace gp::installer {

class InstallerContent {
 public:
  static constexpr double kWidth = 440;

  InstallerContent(const ILang& lang, std::shared_ptr<const Image> icon);

  const std::shared_ptr<View>& view() const { return view_; }
  Label& headline() { return *headline_; }
  Label& subhead() { return *subhead_; }
  CapabilityCard& card(InstallStep step) { return *cards_[static_cast<size_t>(step)]; }
  PillButton& primary() { return *primary_; }
  ProgressBar& progress() { return *progress_; }
  Button& uninstallLink() { return *uninstall_; }

  // The identifier of a step's card.
  static std::string cardIdentifier(InstallStep step);

 private:
  std::shared_ptr<CapabilityCard> makeCard(InstallStep step, const ILang& lang);
  void constrain();

  std::shared_ptr<View> view_;
  std::shared_ptr<GlowView> glow_;
  std::shared_ptr<ImageView> icon_;
  std::shared_ptr<Label> headline_;
  std::shared_ptr<Label> subhead_;
  std::array<std::shared_ptr<CapabilityCard>, 3> cards_;
  std::shared_ptr<StackView> row_;
  std::shared_ptr<View> slot_;
  std::shared_ptr<PillButton> primary_;
  std::shared_ptr<ProgressBar> progress_;
  std::shared_ptr<Button> uninstall_;
};

}  // namespace gp::installer
