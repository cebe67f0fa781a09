// Any bytes as a settings manager's _XSETTINGS_SETTINGS property: no crash;
// a blob that parses lists no more records than its bytes can hold, and the
// records written back in the blob's byte order parse to the same settings.
// (The window list's other property readers take their bytes straight from
// an xcb reply on a live display; this decoder is the one that is a pure
// function of the property's bytes.)
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/x11/xcb/XSettingsBlob.h"

namespace {

using gp::x11::XSetting;

class Writer {
 public:
  explicit Writer(bool bigEndian) : big_(bigEndian) {}
  void number(std::uint32_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t shift = 8 * (big_ ? width - 1 - i : i);
      out_ += static_cast<char>((v >> shift) & 0xFF);
    }
  }
  void padded(const std::string& s) {
    out_ += s;
    out_.append((4 - s.size() % 4) % 4, '\0');
  }
  std::string& bytes() { return out_; }

 private:
  bool big_;
  std::string out_;
};

std::string encode(const gp::x11::XSettings& settings, bool bigEndian) {
  Writer w(bigEndian);
  w.bytes() += static_cast<char>(bigEndian ? 1 : 0);
  w.bytes().append(3, '\0');
  w.number(settings.serial, 4);
  w.number(static_cast<std::uint32_t>(settings.settings.size()), 4);
  for (const XSetting& s : settings.settings) {
    w.number(static_cast<std::uint32_t>(s.type), 1);
    w.bytes() += '\0';
    w.number(static_cast<std::uint32_t>(s.name.size()), 2);
    w.padded(s.name);
    w.number(0, 4);  // the record's own serial
    switch (s.type) {
      case XSetting::Type::Integer: w.number(static_cast<std::uint32_t>(s.integer), 4); break;
      case XSetting::Type::String:
        w.number(static_cast<std::uint32_t>(s.text.size()), 4);
        w.padded(s.text);
        break;
      case XSetting::Type::Color:
        for (std::uint16_t channel : s.color) w.number(channel, 2);
        break;
    }
  }
  return w.bytes();
}

bool same(const XSetting& a, const XSetting& b) {
  return a.name == b.name && a.type == b.type && a.integer == b.integer && a.text == b.text && a.color == b.color;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string blob(reinterpret_cast<const char*>(data), size);
  const auto parsed = gp::x11::parseXSettings(blob);
  if (!parsed) return 0;
  gp::fuzz::check(parsed->settings.size() <= size / 12);
  const auto again = gp::x11::parseXSettings(encode(*parsed, data[0] == 1));
  gp::fuzz::check(static_cast<bool>(again) && again->serial == parsed->serial &&
                  again->settings.size() == parsed->settings.size());
  for (std::size_t i = 0; i < parsed->settings.size(); ++i) {
    gp::fuzz::check(same(again->settings[i], parsed->settings[i]));
  }
  return 0;
}
