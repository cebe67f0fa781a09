// gdk-pixbuf found at run time: every function the picture code calls
// resolves to the one it names, and a library that is missing or is not
// gdk-pixbuf is refused with a message naming it and what it lacks.
#include "platform/graphics/pixbuf/PixbufLibrary.h"

#include <gtest/gtest.h>

namespace gp {
namespace {

// This test links gdk-pixbuf itself, so each entry can be held against the
// function the linker found for the same name.
TEST(PixbufLibraryTest, TheSystemLibraryResolvesEveryEntryToTheFunctionItNames) {
  auto lib = PixbufLibrary::load("");
  ASSERT_TRUE(lib) << lib.error().message;
  const PixbufLibrary& gdk = **lib;
#define GP_EXPECT_ENTRY(name) \
  EXPECT_EQ(reinterpret_cast<void*>(gdk.name), reinterpret_cast<void*>(&::gdk_pixbuf_##name)) << "gdk_pixbuf_" #name;
  GP_PIXBUF_FUNCTIONS(GP_EXPECT_ENTRY)
#undef GP_EXPECT_ENTRY
  EXPECT_EQ(reinterpret_cast<void*>(gdk.pixbuf_new), reinterpret_cast<void*>(&::gdk_pixbuf_new));
}

TEST(PixbufLibraryTest, ALibraryThatIsMissingOrIsNotGdkPixbufIsRefused) {
  struct Case {
    const char *file, *message;
  };
  for (const Case& c : {Case{"libgp-no-such-library.so.0", "cannot load libgp-no-such-library.so.0: "},
                        Case{"libc.so.6", "libc.so.6 lacks gdk_pixbuf_get_width"}}) {
    auto lib = PixbufLibrary::load(c.file);
    ASSERT_FALSE(lib) << c.file;
    EXPECT_EQ(lib.error().message.rfind(c.message, 0), 0u) << lib.error().message;
  }
}

}  // namespace
}  // namespace gp
