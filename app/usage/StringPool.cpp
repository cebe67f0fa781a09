#include "app/usage/StringPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "app/usage/ProbeTable.h"
#include "platform/foundation/FreshPages.h"

namespace gp {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kInitialSlots = 1024;  // a power of two

inline std::uint64_t load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

__extension__ typedef unsigned __int128 Wide;

inline std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
  const Wide r = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

std::uint64_t nextPoolSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

StringPool::StringPool() : slots_(kInitialSlots), serial_(nextPoolSerial()) {}

StringPool::~StringPool() = default;

void StringPool::clear() {
  for (Block& b : blocks_) {
    if (b.size == kBlockSize) spare_.push_back(std::move(b.bytes));
  }
  blocks_.clear();
  cursor_ = nullptr;
  left_ = 0;
  recordCursor_ = nullptr;
  recordLeft_ = 0;
  nextRecordRun_ = kFirstRecordRun;
  textBytes_ = 0;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  count_ = 0;
  std::fill(recordSlots_.begin(), recordSlots_.end(), Slot{});
  recordCount_ = 0;
  serial_ = nextPoolSerial();
}

char* StringPool::newBlock(std::size_t size) {
  if (size == kBlockSize && !spare_.empty()) {
    blocks_.push_back(Block{std::move(spare_.back()), size});
    spare_.pop_back();
  } else {
    // Texts fill a block as they come, a page fault each 4 KiB: from a
    // pool's second block on (a long list's), one call makes its pages
    // present instead. A short list's one block stays as little resident as
    // its texts.
    const bool growing = !blocks_.empty();
    blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size});
    if (growing) makePagesPresent(blocks_.back().bytes.get(), size);
  }
  textBytes_ += size;
  return blocks_.back().bytes.get();
}

// Short texts (names, days, terminals) dominate, so hash eight bytes a step.
std::uint64_t StringPool::hash(std::string_view text) {
  constexpr std::uint64_t k0 = 0xa0761d6478bd642fULL, k1 = 0xe7037ed1a0b428dbULL;
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t h = k0 ^ (n * k1);
  while (n >= 8) {
    h = mix(h ^ load64(p), k1);
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t tail = 0;
    std::memcpy(&tail, p, n);
    h = mix(h ^ tail, k0 ^ n);
  }
  return mix(h, k1);
}

const char* StringPool::store(std::string_view text) {
  const std::size_t need = sizeof(std::uint32_t) + text.size();
  char* at;
  if (need <= left_) {
    at = cursor_;
    cursor_ += need;
    left_ -= need;
  } else if (need > kBlockSize / 4) {
    // A long text gets a block of its own and leaves the current one open.
    at = newBlock(need);
  } else {
    at = newBlock(kBlockSize);
    cursor_ = at + need;
    left_ = kBlockSize - need;
  }
  const auto n = static_cast<std::uint32_t>(text.size());
  std::memcpy(at, &n, sizeof n);
  std::memcpy(at + sizeof n, text.data(), text.size());
  return at + sizeof n;
}

char* StringPool::storeAligned(const void* bytes, std::size_t size) {
  // Records go to runs of their own, apart from the texts: a long log's few
  // thousand records then sit together in the cache rather than spread
  // among its titles and days. The runs are carved from the text blocks, so
  // a record stays near the texts its events keep as distances from it. The
  // first runs are small, for the many short lists.
  const std::size_t skip = (8 - reinterpret_cast<std::uintptr_t>(recordCursor_) % 8) % 8;
  char* at;
  if (skip + size <= recordLeft_) {
    at = recordCursor_ + skip;
    recordCursor_ += skip + size;
    recordLeft_ -= skip + size;
  } else if (size > kBlockSize / 4) {
    at = newBlock(size);  // new[] aligns for any fundamental type
  } else {
    const std::size_t run = std::max(size, nextRecordRun_);
    nextRecordRun_ = std::min(kLongestRecordRun, nextRecordRun_ * 2);
    const std::size_t textSkip = (8 - reinterpret_cast<std::uintptr_t>(cursor_) % 8) % 8;
    if (textSkip + run <= left_) {
      at = cursor_ + textSkip;
      cursor_ += textSkip + run;
      left_ -= textSkip + run;
    } else {
      at = newBlock(kBlockSize);
      cursor_ = at + run;
      left_ = kBlockSize - run;
    }
    recordCursor_ = at + size;
    recordLeft_ = run - size;
  }
  std::memcpy(at, bytes, size);
  return at;
}

const void* StringPool::keepRecord(const void* bytes, std::size_t size) {
  return storeAligned(bytes, size);
}

namespace {

// Records are a few words (handles and small numbers): one multiply a word,
// and words compared in place, cost a fraction of hashing and comparing them
// as text. A record's size need not be a multiple of eight.
// The words are multiplied each by a constant of its own and added, so the
// multiplications do not wait on each other; one mix at the end.
std::uint64_t recordHash(const char* p, std::size_t size) {
  static constexpr std::uint64_t kFactors[] = {0x9E3779B97F4A7C15ULL, 0xbf58476d1ce4e5b9ULL, 0x94d049bb133111ebULL,
                                               0xd6e8feb86659fd93ULL, 0xa0761d6478bd642fULL, 0xe7037ed1a0b428dbULL,
                                               0x8ebc6af09c88c6e3ULL, 0x589965cc75374cc3ULL};
  std::uint64_t h = size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) h += load64(p + i) * kFactors[(i / 8) % 8];
  for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kFactors[0];
  h ^= h >> 32;
  h *= 0xd6e8feb86659fd93ULL;
  return h ^ (h >> 29);
}

bool sameRecord(const char* a, const char* b, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    if (load64(a + i) != load64(b + i)) return false;
  }
  return std::memcmp(a + i, b + i, size - i) == 0;
}

}  // namespace

const void* StringPool::internRecord(const void* bytes, std::size_t size) {
  if (recordSlots_.empty()) recordSlots_.resize(64);
  const auto* key = static_cast<const char*>(bytes);
  const std::uint64_t h = recordHash(key, size);
  const std::size_t mask = recordSlots_.size() - 1;
  std::size_t i = h & mask;
  while (recordSlots_[i].text) {
    if (recordSlots_[i].hash == h && sameRecord(recordSlots_[i].text, key, size)) return recordSlots_[i].text;
    i = (i + 1) & mask;
  }
  recordSlots_[i] = Slot{storeAligned(bytes, size), h};
  const void* result = recordSlots_[i].text;
  if (++recordCount_ * 4 > recordSlots_.size() * 3) grow(recordSlots_);
  return result;
}

void StringPool::grow(std::vector<Slot>& slots) {
  probe_table::doubleSize(slots, [](const Slot& s) { return s.text != nullptr; });
}

namespace {
// Texts longer than 4 GiB cannot come from one log line we accept; clip
// rather than wrap the stored length.
std::string_view clipped(std::string_view text) {
  return text.substr(0, std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()));
}
}  // namespace

InternedText StringPool::keep(std::string_view text) { return InternedText(store(clipped(text))); }

InternedText StringPool::intern(std::string_view text) {
  text = clipped(text);
  const std::uint64_t h = hash(text);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i].text) {
    if (slots_[i].hash == h) {
      InternedText candidate(slots_[i].text);
      if (sameText(candidate.view(), text)) return candidate;
    }
    i = (i + 1) & mask;
  }
  slots_[i] = Slot{store(text), h};
  const InternedText result(slots_[i].text);
  if (++count_ * 4 > slots_.size() * 3) grow(slots_);
  return result;
}

}  // namespace gp
