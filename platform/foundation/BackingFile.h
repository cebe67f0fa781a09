#pragma once
// A file with no name, in a private folder of ours, that large blocks of
// memory can move into: their pages then belong to the file, so the kernel
// can write them out and take them back, and a process that is done reading
// them can drop them from its resident set (release) without losing a byte.
// A block keeps its address when it moves, so pointers into it stay valid.
//
// The file lives on the folder's own file system. A folder on a file system
// held in memory (tmpfs, ramfs) is refused: its pages could not leave memory,
// they would only stop being counted as ours.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp::memory {

// Failures a test can ask of a backing file: it cannot be made, or its ranges
// cannot be mapped.
struct BackingFaults {
  bool refuseOpen = false;
  bool refuseMap = false;
};

class BackingFile {
 public:
  // Every block moved into the file is this long and page-aligned.
  static constexpr std::size_t kSlotBytes = std::size_t{2} << 20;

  // An unnamed file (mode 0600) in `folder`, which must be a real folder (not
  // a link) that belongs to us and that no one else may enter.
  static Expected<std::shared_ptr<BackingFile>> open(const std::string& folder, BackingFaults faults = {});

  ~BackingFile();
  BackingFile(const BackingFile&) = delete;
  BackingFile& operator=(const BackingFile&) = delete;

  // Moves the block at `block` (kSlotBytes long, page-aligned, private
  // memory of ours) into a free range of the file: its first `used` bytes are
  // written there and the range is mapped, shared, over the block's
  // addresses. Returns the range's offset, for discard(); nullopt when the
  // file refuses, and the block is then left as it was. Only the block's
  // writer may call it; readers may read the block meanwhile.
  //
  // `reads` says how the block is read afterwards. On a file system with
  // large folios one write becomes one folio, and touching any byte of a
  // folio maps all of it back. A block that is walked whole (a full chunk of
  // events) is written at once: mapping it back after a release is then
  // cheapest. A block that is touched a few bytes at a time (the events still
  // being appended to, texts compared at every new line) is written in
  // kTouchPiece pieces and read without read-ahead, so a touch maps only the
  // pages around it.
  enum class Reads { whole, touched };
  static constexpr std::size_t kTouchPiece = 64 * 1024;
  std::optional<std::uint64_t> adopt(void* block, std::size_t used, Reads reads = Reads::whole);
  // Gives back a range whose block has been unmapped: its pages and disk
  // space are freed and a later adopt may use it. Any thread.
  void discard(std::uint64_t offset);

  // Drops a moved block's pages from this process: they stay in the file and
  // are read back when next touched. Only for blocks adopt() moved (private
  // memory would lose its content). Any thread.
  static void release(void* block);
  // Maps the block's first `bytes` back in one call, for a reader about to walk
  // them all: page by page they would come back 64 KiB per fault.
  static void mapIn(const void* block, std::size_t bytes);

  int descriptor() const { return fd_; }

 private:
  BackingFile(int fd, BackingFaults faults) : fd_(fd), faults_(faults) {}
  std::optional<std::uint64_t> takeRange();

  const int fd_;
  const BackingFaults faults_;
  std::mutex lock_;
  std::uint64_t end_ = 0;              // the file's length: every range handed out so far
  std::vector<std::uint64_t> free_;    // ranges discarded, for reuse
};

}  // namespace gp::memory
