/*
 * Makes random UUIDs and checks the shape of UUID text. Sixteen bytes come from the kernel, or
 * from the standard library's random device if that fails, then get their fixed bits and are
 * written as hexadecimal. The formatting step stands alone, so given bytes always yield the same
 * text.
 */
#include "platform/foundation/Uuid.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace gp {
namespace {

bool kernelRandom(std::uint8_t* p, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    // May deliver fewer bytes than asked or be interrupted by a signal, hence the loop.
    const ssize_t r = ::getrandom(p + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (got == n) return true;
  // Kernels without getrandom: the device gives the same bytes.
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Starts over, so any bytes a partial getrandom delivered are overwritten.
  got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, p + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return got == n;
}

}  // namespace

std::string uuidV4Text(std::array<std::uint8_t, 16> b) {
  // Six of the 128 bits are fixed here and below: FF becomes 4F in byte 6 and BF in byte 8.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Dashes go before these bytes, which puts them at characters 8, 13, 18 and 23, where
    // isUuidText expects them.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[b[i] >> 4];
    out += kHex[b[i] & 0x0F];
  }
  return out;
}

std::string newUuid() {
  std::array<std::uint8_t, 16> bytes{};
  if (!kernelRandom(bytes.data(), bytes.size())) {
    // Last resort; uniqueness, not secrecy, is what names need.
    std::random_device rd;
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(rd());
  }
  return uuidV4Text(bytes);
}

// Checks the shape only; the version and variant digits may be anything.
bool isUuidText(std::string_view s) {
  if (s.size() != 36) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

}  // namespace gp
