/*
 * Decodes a D-Bus variant by trying a fixed list of C++ types against the signature of its
 * contents, and compares decoded variants. readFrom opens the container, lets the readAs calls run
 * in turn until one succeeds, then closes it.
 */
#include "platform/dbus/Message.h"

namespace gp::dbus {

template <typename T>
bool Variant::readAs(Message& m, const std::string& contents) {
  // The signature is compared before anything is read, so a mismatch leaves the message where it
  // was for the next candidate type.
  if (contents != Marshal<T>::signature()) return false;
  T value{};
  if (!Marshal<T>::read(m, value)) return false;
  value_ = std::make_shared<Typed<T>>(std::move(value));
  return true;
}

bool Variant::readFrom(Message& m) {
  char type = 0;
  std::string contents;
  if (!m.peek(type, contents) || type != 'v' || !m.enter('v', contents.c_str())) return false;
  signature_ = contents;
  // A reused variant must not keep its earlier value when the new contents are skipped.
  value_.reset();
  const bool kept = readAs<bool>(m, contents) || readAs<uint8_t>(m, contents) || readAs<int16_t>(m, contents) ||
                    readAs<uint16_t>(m, contents) || readAs<int32_t>(m, contents) ||
                    readAs<uint32_t>(m, contents) || readAs<int64_t>(m, contents) ||
                    readAs<uint64_t>(m, contents) || readAs<double>(m, contents) ||
                    readAs<std::string>(m, contents) || readAs<ObjectPath>(m, contents) ||
                    readAs<Signature>(m, contents) || readAs<Variant>(m, contents) ||
                    readAs<std::vector<std::string>>(m, contents) ||
                    readAs<std::vector<uint8_t>>(m, contents) ||
                    readAs<std::map<std::string, Variant>>(m, contents);
  // Another type is passed by: its signature says what it was.
  if (!kept && !m.skip(contents.c_str())) return false;
  return m.exit();
}

bool Variant::operator==(const Variant& other) const {
  if (signature_ != other.signature_) return false;
  // With equal signatures, two variants without a value are equal; one with and one without are
  // not.
  if (!value_ || !other.value_) return value_ == other.value_;
  return value_->equals(*other.value_);
}

}  // namespace gp::dbus
