#pragma once
// Builds an X settings blob byte by byte, in either byte order, as a
// settings manager writes it; a test can cut it or spoil any field.
#include <cstdint>
#include <string>

namespace gp::x11test {

class XSettingsBytes {
 public:
  explicit XSettingsBytes(bool bigEndian = false, uint32_t serial = 7, uint32_t count = 0)
      : big_(bigEndian), countAt_(8) {
    u8(bigEndian ? 1 : 0);
    u8(0), u8(0), u8(0);
    u32(serial);
    u32(count);
  }
  XSettingsBytes& integer(const std::string& name, int32_t value) {
    head(0, name);
    u32(static_cast<uint32_t>(value));
    return counted();
  }
  XSettingsBytes& string(const std::string& name, const std::string& value) {
    head(1, name);
    u32(static_cast<uint32_t>(value.size()));
    padded(value);
    return counted();
  }
  XSettingsBytes& color(const std::string& name, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    head(2, name);
    u16(r), u16(g), u16(b), u16(a);
    return counted();
  }
  // Overwrites the record count with any number.
  XSettingsBytes& claimCount(uint32_t count) {
    std::string saved = bytes_.substr(countAt_ + 4);
    bytes_.resize(countAt_);
    u32(count);
    bytes_ += saved;
    claimed_ = true;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

  void u8(uint8_t v) { bytes_ += static_cast<char>(v); }
  void u16(uint16_t v) { put(v, 2); }
  void u32(uint32_t v) { put(v, 4); }

 private:
  void put(uint32_t v, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = big_ ? 8 * (width - 1 - i) : 8 * i;
      bytes_ += static_cast<char>((v >> shift) & 0xff);
    }
  }
  void padded(const std::string& s) {
    bytes_ += s;
    bytes_.append((4 - s.size() % 4) % 4, '\0');
  }
  void head(uint8_t type, const std::string& name) {
    u8(type);
    u8(0);
    u16(static_cast<uint16_t>(name.size()));
    padded(name);
    u32(3);  // the serial of its last change
  }
  XSettingsBytes& counted() {
    if (!claimed_) {
      ++count_;
      std::string saved = bytes_.substr(countAt_ + 4);
      bytes_.resize(countAt_);
      u32(count_);
      bytes_ += saved;
    }
    return *this;
  }

  bool big_;
  size_t countAt_;
  uint32_t count_ = 0;
  bool claimed_ = false;
  std::string bytes_;
};

}  // namespace gp::x11test
