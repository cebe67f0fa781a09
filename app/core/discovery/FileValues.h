#pragma once
// Single-value readers for the small text files other programs leave in the
// data directory. Every read is bounded (regular files only, opened without
// blocking, at most kMaxTextBytes) and never goes through a symbolic link; a
// missing, oversized, unreadable, linked or non-UTF-8 file reads as missing,
// and numbers are range-checked, so no file content can make a reader fail or
// convert out of range.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp::filevalues {

inline constexpr std::size_t kMaxTextBytes = 4u << 20;

// The whole file as UTF-8 text; nullopt when missing or unusable.
std::optional<std::string> readText(const std::string& path);
// readText, trimmed of white space and line breaks; "" when missing.
std::string readTrimmed(const std::string& path);

// Modification time in seconds since 1970; 0 when the file is missing (or a link).
double fileMTime(const std::string& path);
// The trimmed text as a base-10 integer ("+" or "-", digits, nothing else,
// within 64 bits); 0 for a missing file or any other text.
std::int64_t fileInt(const std::string& path);
// The trimmed text as a decimal number (sign, digits, fraction, exponent);
// 0 for a missing file, any other text, or a value that is not finite.
double fileEpoch(const std::string& path);

std::optional<std::int64_t> parseInt64(std::string_view text);
std::optional<double> parseDecimal(std::string_view text);

}  // namespace gp::filevalues
