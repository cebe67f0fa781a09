/*
 * Decodes a settings blob in one forward pass. A small reader holds the position and byte order,
 * and the parser pulls the header and then each record through it. The first read that fails ends
 * the parse with an error, so a caller gets the whole list or none of it. Lookup by name then
 * scans the finished list.
 */
#include "platform/x11/xcb/XSettingsBlob.h"

namespace gp::x11 {
namespace {

// Reads the blob front to back in the byte order its first byte names.
class Reader {
 public:
  Reader(std::string_view bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  bool skip(size_t n) {
    // Compares with what is left instead of adding to pos_, which never passes the end, so a huge
    // n cannot wrap around.
    if (n > bytes_.size() - pos_) return false;
    pos_ += n;
    return true;
  }
  std::optional<uint32_t> number(size_t width) {
    if (width > bytes_.size() - pos_) return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) {
      // Takes the most significant byte first in either order: little-endian 34 12 is read at
      // index 1, then 0, and gives 0x1234.
      const uint32_t byte = static_cast<unsigned char>(bytes_[pos_ + (big_ ? i : width - 1 - i)]);
      v = (v << 8) | byte;
    }
    pos_ += width;
    return v;
  }
  // `length` bytes and the padding to the next multiple of four.
  std::optional<std::string> padded(uint32_t length) {
    if (length > bytes_.size() - pos_) return std::nullopt;
    std::string s(bytes_.substr(pos_, length));
    pos_ += length;
    // A length of 5 skips 3 bytes; a length of 8 skips none, as the outer remainder turns 4 into
    // 0.
    if (!skip((4 - length % 4) % 4)) return std::nullopt;
    return s;
  }

 private:
  std::string_view bytes_;
  bool big_;
  size_t pos_ = 0;
};

Error broken(const std::string& why) { return makeError("the desktop's settings are unreadable: " + why); }

}  // namespace

std::optional<std::string> XSettings::string(std::string_view name) const {
  // The first record of that name decides, even if a later duplicate holds a string.
  for (const XSetting& s : settings)
    if (s.name == name) return s.type == XSetting::Type::String ? std::optional<std::string>(s.text) : std::nullopt;
  return std::nullopt;
}

Expected<XSettings> parseXSettings(std::string_view blob) {
  if (blob.empty()) return broken("no data");
  const unsigned char order = static_cast<unsigned char>(blob[0]);
  if (order > 1) return broken("unknown byte order");
  Reader r(blob, order == 1);
  XSettings out;
  const bool padded = r.skip(4);
  auto serial = r.number(4);
  auto count = r.number(4);
  if (!padded || !serial || !count) return broken("cut short in the header");
  out.serial = *serial;
  // Every record takes at least 12 bytes: a count beyond that is a lie.
  if (*count > blob.size() / 12) return broken("more records than bytes");
  for (uint32_t i = 0; i < *count; ++i) {
    XSetting s;
    auto type = r.number(1);
    if (!type || !r.skip(1)) return broken("cut short in a record");
    // Checked before the cast, so only the three named types reach the switch below.
    if (*type > 2) return broken("unknown record type " + std::to_string(*type));
    s.type = static_cast<XSetting::Type>(*type);
    auto nameLength = r.number(2);
    std::optional<std::string> name = nameLength ? r.padded(*nameLength) : std::nullopt;
    // The four bytes after the name are stepped over and their value dropped.
    if (!name || !r.number(4)) return broken("cut short in a record's name");
    s.name = std::move(*name);
    switch (s.type) {
      case XSetting::Type::Integer: {
        auto v = r.number(4);
        if (!v) return broken("cut short in " + s.name);
        // The same bits read as signed: 0xFFFFFFFF becomes -1.
        s.integer = static_cast<int32_t>(*v);
        break;
      }
      case XSetting::Type::String: {
        auto length = r.number(4);
        auto text = length ? r.padded(*length) : std::nullopt;
        if (!text) return broken("cut short in " + s.name);
        s.text = std::move(*text);
        break;
      }
      case XSetting::Type::Color:
        for (uint16_t& channel : s.color) {
          auto v = r.number(2);
          if (!v) return broken("cut short in " + s.name);
          channel = static_cast<uint16_t>(*v);
        }
        break;
    }
    out.settings.push_back(std::move(s));
  }
  return out;
}

}  // namespace gp::x11
