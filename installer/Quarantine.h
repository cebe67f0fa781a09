#pragma once
// Clears the download mark from an installed bundle so the system does not ask
// the user about it at its first start. On this system extended attributes live
// in namespaces, so the mark is "user.com.apple.quarantine".
#include <string>

namespace gp::installer {

inline constexpr const char* kQuarantineAttribute = "user.com.apple.quarantine";

// The item and everything below it; links lose their own mark, their targets
// are not touched. Every failure is ignored (most items carry no mark).
void stripQuarantine(const std::string& path);

}  // namespace gp::installer
