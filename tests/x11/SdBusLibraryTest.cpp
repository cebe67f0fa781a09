// libsystemd found at run time: every function the bus code calls resolves to
// the one it names, and a library that is missing or is not sd-bus leaves no
// bus, with a message naming the library and what it lacks.
#include "platform/x11/dbus/SdBusLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/x11/dbus/PortalColorScheme.h"
#include "platform/x11/dbus/SessionBus.h"
#include "tests/x11/TestServers.h"

namespace gp::x11test {
namespace {

using dbus::SdBusLibrary;

// This test links libsystemd itself, so each entry can be held against the
// function the linker found for the same name.
TEST(SdBusLibraryTest, TheSystemLibraryResolvesEveryEntryToTheFunctionItNames) {
  auto lib = SdBusLibrary::load("");
  ASSERT_TRUE(lib) << lib.error().message;
  const SdBusLibrary& sd = **lib;
#define GP_EXPECT_ENTRY(name) \
  EXPECT_EQ(reinterpret_cast<void*>(sd.name), reinterpret_cast<void*>(&::sd_bus_##name)) << "sd_bus_" #name;
  GP_SD_BUS_FUNCTIONS(GP_EXPECT_ENTRY)
#undef GP_EXPECT_ENTRY
  EXPECT_EQ(reinterpret_cast<void*>(sd.bus_new), reinterpret_cast<void*>(&::sd_bus_new));
  // A program linked to the data holds a copy of its own: the values agree.
  ASSERT_TRUE(sd.object_vtable_format);
  EXPECT_EQ(*sd.object_vtable_format, ::sd_bus_object_vtable_format);
  // The start entry is the macro's byte for byte, but for pointing at the library's format.
  static sd_bus_vtable expected[] = {SD_BUS_VTABLE_START(SD_BUS_VTABLE_DEPRECATED)};
  expected[0].x.start.vtable_format_reference = sd.object_vtable_format;
  const sd_bus_vtable start = sd.vtableStart(SD_BUS_VTABLE_DEPRECATED);
  EXPECT_EQ(std::memcmp(&start, &expected[0], sizeof start), 0);
}

TEST(SdBusLibraryTest, ALibraryThatIsMissingOrIsNotSdBusOpensNoBus) {
  auto bus = PrivateBus::start();
  ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
  SystemClock clock;
  RunLoop loop{clock.media()};
  // The system's bus library on the same bus connects: the failures below are the library's.
  ASSERT_TRUE(dbus::SessionBus::connect(loop, bus->address, SdBusLibrary::kDefaultFile));

  struct Case {
    std::string file, message;
  };
  for (const Case& c : {Case{"libgp-no-such-library.so.0", "cannot load libgp-no-such-library.so.0: "},
                        Case{"libc.so.6", "libc.so.6 lacks sd_bus_open_user"}}) {
    SCOPED_TRACE(c.file);
    auto lib = SdBusLibrary::load(c.file);
    ASSERT_FALSE(lib);
    EXPECT_EQ(lib.error().message.rfind(c.message, 0), 0u) << lib.error().message;

    auto connected = dbus::SessionBus::connect(loop, bus->address, c.file);
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().message.rfind("no session bus: " + c.message, 0), 0u) << connected.error().message;

    bool heard = false;
    auto portal = dbus::PortalColorScheme::start(
        loop, bus->address, [&](std::optional<uint32_t>) { heard = true; }, c.file);
    ASSERT_FALSE(portal);
    EXPECT_NE(portal.error().message.find(c.message), std::string::npos) << portal.error().message;
    EXPECT_FALSE(heard);
  }
}

}  // namespace
}  // namespace gp::x11test
