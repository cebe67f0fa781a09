// Every text of the installer window shows whole, in both languages: none
// cut (the App card names its folder with folders left out of the middle, as
// wide as the other cards), and the main button's title drawn.
#include <gtest/gtest.h>

#include "InstallerWindowFixture.h"
#include "platform/graphics/TextFit.h"
#include "platform/graphics/TextLayer.h"

namespace gp::installer {
namespace {

class InstallerTextsFit : public testing::InstallerWindowFixture {
 protected:
  std::string cutTexts() const {
    const View* root = controller->window().contentView();
    while (root->superview()) root = root->superview();
    std::string out;
    for (const CutText& cut : findCutTexts(*root->layer())) out += "\n  " + cut.describe();
    return out;
  }
};

TEST_F(InstallerTextsFit, NoTextIsCutInEitherLanguage) {
  for (const bool zh : {false, true}) {
    SCOPED_TRACE(zh ? "zh" : "en");
    // Installed: the App card names the folder the app went to.
    testing::writeText(paths.installedProgram(), "#!/bin/sh\n");
    open(zh);
    settle();
    // The main button's title is drawn, not only measured.
    EXPECT_EQ(primary().titleLayer().resolvedText().text(), primary().title());
    const std::string cut = cutTexts();
    EXPECT_TRUE(cut.empty()) << "cut texts:" << cut;
  }
}

}  // namespace
}  // namespace gp::installer
