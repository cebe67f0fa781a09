#pragma once
// Which C++ type is which D-Bus type, and how each goes into and comes out
// of a message:
//
//   bool b · uint8_t y · int16_t n · uint16_t q · int32_t i · uint32_t u
//   int64_t x · uint64_t t · double d · std::string s · ObjectPath o
//   Signature g · Variant v · std::vector<T> aT · std::map<K, V> a{KV}
//   std::vector<std::pair<K, V>> a{KV} (kept in order) · std::tuple<T...> (T...)
//   InVariant<T> v (a variant that must hold a T)
//
// String literals and `const char*` append as strings. A Variant holds any
// of these to append; read from a message it holds the common types
// (the basic ones, as, ay, a{sv} and variants) and only the signature of
// others.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/dbus/Message.h"

namespace gp::dbus {

namespace marshal_detail {
template <typename T, char Code>
struct Basic {
  static std::string signature() { return std::string(1, Code); }
  static bool append(Message& m, const T& v) { return m.appendBasic(Code, &v); }
  static bool read(Message& m, T& out) { return m.readBasic(Code, &out); }
};
template <typename Wrapped, char Code>
struct Text {
  static std::string signature() { return std::string(1, Code); }
  static bool append(Message& m, const Wrapped& v) { return m.appendBasic(Code, v.value.c_str()); }
  static bool read(Message& m, Wrapped& out) {
    const char* s = nullptr;
    if (!m.readBasic(Code, &s)) return false;
    out.value = s ? s : "";
    return true;
  }
};
// Elements laid out as D-Bus lays out the array (bool is four bytes there).
template <typename T>
constexpr bool kPackedElement = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
}  // namespace marshal_detail

template <> struct Marshal<uint8_t> : marshal_detail::Basic<uint8_t, 'y'> {};
template <> struct Marshal<int16_t> : marshal_detail::Basic<int16_t, 'n'> {};
template <> struct Marshal<uint16_t> : marshal_detail::Basic<uint16_t, 'q'> {};
template <> struct Marshal<int32_t> : marshal_detail::Basic<int32_t, 'i'> {};
template <> struct Marshal<uint32_t> : marshal_detail::Basic<uint32_t, 'u'> {};
template <> struct Marshal<int64_t> : marshal_detail::Basic<int64_t, 'x'> {};
template <> struct Marshal<uint64_t> : marshal_detail::Basic<uint64_t, 't'> {};
template <> struct Marshal<double> : marshal_detail::Basic<double, 'd'> {};
template <> struct Marshal<ObjectPath> : marshal_detail::Text<ObjectPath, 'o'> {};
template <> struct Marshal<Signature> : marshal_detail::Text<Signature, 'g'> {};

template <>
struct Marshal<bool> {
  static std::string signature() { return "b"; }
  static bool append(Message& m, const bool& v) {
    const int i = v ? 1 : 0;
    return m.appendBasic('b', &i);
  }
  static bool read(Message& m, bool& out) {
    int i = 0;
    if (!m.readBasic('b', &i)) return false;
    out = i != 0;
    return true;
  }
};

template <>
struct Marshal<std::string> {
  static std::string signature() { return "s"; }
  static bool append(Message& m, const std::string& v) { return m.appendBasic('s', v.c_str()); }
  static bool read(Message& m, std::string& out) {
    const char* s = nullptr;
    if (!m.readBasic('s', &s)) return false;
    out = s ? s : "";
    return true;
  }
};

// Appended only.
template <>
struct Marshal<const char*> {
  static std::string signature() { return "s"; }
  static bool append(Message& m, const char* v) { return m.appendBasic('s', v ? v : ""); }
};
template <std::size_t N>
struct Marshal<char[N]> : Marshal<const char*> {};

// A value of any type the message says it is.
class Variant {
 public:
  Variant() = default;
  template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Variant>>>
  Variant(T value)  // NOLINT: implicit, so a{sv} maps fill naturally
      : signature_(Marshal<Stored<T>>::signature()),
        value_(std::make_shared<Typed<Stored<T>>>(Stored<T>(std::move(value)))) {}

  // Empty for a default Variant; a Variant read from a message always has one.
  const std::string& signature() const { return signature_; }
  bool empty() const { return signature_.empty(); }

  // The value when it is a T, looking through variants nested in this one
  // (some services wrap a value twice).
  template <typename T>
  std::optional<T> get() const {
    if (auto* typed = dynamic_cast<const Typed<T>*>(value_.get())) return typed->value;
    if constexpr (!std::is_same_v<T, Variant>)
      if (auto* inner = dynamic_cast<const Typed<Variant>*>(value_.get())) return inner->value.template get<T>();
    return std::nullopt;
  }

  // The value alone (the variant's container is Marshal<Variant>'s).
  bool appendValue(Message& m) const { return value_ && value_->append(m); }
  // Reads the next argument, a variant; false when it is not one.
  bool readFrom(Message& m);

  bool operator==(const Variant& other) const;

 private:
  template <typename T>
  using Stored = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_array_v<T>, std::string,
                                    std::decay_t<T>>;
  struct Holder {
    virtual ~Holder() = default;
    virtual bool append(Message& m) const = 0;
    virtual bool equals(const Holder& other) const = 0;
  };
  template <typename T>
  struct Typed final : Holder {
    explicit Typed(T v) : value(std::move(v)) {}
    bool append(Message& m) const override { return Marshal<T>::append(m, value); }
    bool equals(const Holder& other) const override {
      auto* same = dynamic_cast<const Typed<T>*>(&other);
      return same && same->value == value;
    }
    T value;
  };
  template <typename T>
  bool readAs(Message& m, const std::string& contents);

  std::string signature_;
  std::shared_ptr<const Holder> value_;  // none for a type read but not kept
};

template <>
struct Marshal<Variant> {
  static std::string signature() { return "v"; }
  static bool append(Message& m, const Variant& v) {
    return !v.empty() && m.open('v', v.signature().c_str()) && v.appendValue(m) && m.close();
  }
  static bool read(Message& m, Variant& out) { return out.readFrom(m); }
};

// A variant known to hold a T (a property's value, say): reading one that
// holds another type fails.
template <typename T>
struct InVariant {
  T value{};
  bool operator==(const InVariant&) const = default;
};

template <typename T>
struct Marshal<InVariant<T>> {
  static std::string signature() { return "v"; }
  static bool append(Message& m, const InVariant<T>& v) {
    return m.open('v', Marshal<T>::signature().c_str()) && Marshal<T>::append(m, v.value) && m.close();
  }
  static bool read(Message& m, InVariant<T>& out) {
    return m.enter('v', Marshal<T>::signature().c_str()) && Marshal<T>::read(m, out.value) && m.exit();
  }
};

template <typename T>
struct Marshal<std::vector<T>> {
  static std::string signature() { return "a" + Marshal<T>::signature(); }
  static bool append(Message& m, const std::vector<T>& v) {
    if constexpr (marshal_detail::kPackedElement<T>) {
      return m.appendArray(Marshal<T>::signature()[0], v.data(), v.size() * sizeof(T));
    } else {
      if (!m.open('a', Marshal<T>::signature().c_str())) return false;
      for (const T& e : v)
        if (!Marshal<T>::append(m, e)) return false;
      return m.close();
    }
  }
  static bool read(Message& m, std::vector<T>& out) {
    out.clear();
    if constexpr (marshal_detail::kPackedElement<T>) {
      const void* data = nullptr;
      std::size_t bytes = 0;
      if (!m.readArray(Marshal<T>::signature()[0], &data, &bytes)) return false;
      const T* first = static_cast<const T*>(data);
      out.assign(first, first + bytes / sizeof(T));
      return true;
    } else {
      if (!m.enter('a', Marshal<T>::signature().c_str())) return false;
      while (!m.atEnd()) {
        T e{};
        if (!Marshal<T>::read(m, e)) return false;
        out.push_back(std::move(e));
      }
      return m.exit();
    }
  }
};

// A dictionary's entry; an array of them is a dictionary.
template <typename K, typename V>
struct Marshal<std::pair<K, V>> {
  static std::string signature() { return "{" + Marshal<K>::signature() + Marshal<V>::signature() + "}"; }
  static std::string contents() { return Marshal<K>::signature() + Marshal<V>::signature(); }
  static bool append(Message& m, const std::pair<K, V>& e) {
    return m.open('e', contents().c_str()) && Marshal<K>::append(m, e.first) && Marshal<V>::append(m, e.second) &&
           m.close();
  }
  static bool read(Message& m, std::pair<K, V>& out) {
    return m.enter('e', contents().c_str()) && Marshal<K>::read(m, out.first) && Marshal<V>::read(m, out.second) &&
           m.exit();
  }
};

template <typename K, typename V>
struct Marshal<std::map<K, V>> {
  using Entries = std::vector<std::pair<K, V>>;
  static std::string signature() { return Marshal<Entries>::signature(); }
  static bool append(Message& m, const std::map<K, V>& v) {
    return Marshal<Entries>::append(m, Entries(v.begin(), v.end()));
  }
  static bool read(Message& m, std::map<K, V>& out) {
    Entries entries;
    if (!Marshal<Entries>::read(m, entries)) return false;
    out.clear();
    for (auto& e : entries) out.insert_or_assign(std::move(e.first), std::move(e.second));
    return true;
  }
};

template <typename... T>
struct Marshal<std::tuple<T...>> {
  static std::string contents() { return (std::string() + ... + Marshal<T>::signature()); }
  static std::string signature() { return "(" + contents() + ")"; }
  static bool append(Message& m, const std::tuple<T...>& v) {
    return m.open('r', contents().c_str()) &&
           std::apply([&m](const T&... e) { return (... && Marshal<T>::append(m, e)); }, v) && m.close();
  }
  static bool read(Message& m, std::tuple<T...>& out) {
    return m.enter('r', contents().c_str()) &&
           std::apply([&m](T&... e) { return (... && Marshal<T>::read(m, e)); }, out) && m.exit();
  }
};

// The signature of the types in turn ("ss", "a{sv}").
template <typename... T>
std::string signatureOf() {
  return (std::string() + ... + Marshal<std::decay_t<T>>::signature());
}

// A reply as its one value: the error reply's text, or what it holds when
// that is not a T, as an error.
// T void: only whether it is an error.
template <typename T>
Expected<T> replyValue(Message& reply) {
  if (auto e = reply.error()) return makeError(e->text());
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    T value{};
    if (!reply.read(value))
      return makeError("a reply of type " + reply.signature() + " where " + Marshal<T>::signature() +
                       " was expected");
    return value;
  }
}

}  // namespace gp::dbus
