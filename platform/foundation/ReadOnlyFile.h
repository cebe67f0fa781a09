#pragma once
// A regular file held open for reading in pieces into the caller's own
// buffer, for readers that must not copy or allocate per read (the events
// log). Opened like every bounded read (regular files only, without
// blocking), so the descriptor pins one file: what it reads cannot come from
// another file moved into place meanwhile. Closed when destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/foundation/Files.h"

namespace gp::files {

class ReadOnlyFile {
 public:
  // With Links::refuse a symbolic link at `path` is not opened (ELOOP).
  static Expected<ReadOnlyFile> open(const std::string& path, Links links = Links::follow);

  ReadOnlyFile(ReadOnlyFile&&) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&&) noexcept;
  ~ReadOnlyFile();

  // What the open descriptor describes (size, inode, device) at opening.
  const FileInfo& info() const { return info_; }

  // Up to `n` bytes from `offset` into `into`; fewer at the end of the file,
  // 0 at or past it. Interrupted reads are retried.
  Expected<std::size_t> readAt(std::uint64_t offset, char* into, std::size_t n) const;

 private:
  struct Descriptor;
  ReadOnlyFile(std::unique_ptr<Descriptor> fd, FileInfo info);

  std::unique_ptr<Descriptor> fd_;
  FileInfo info_;
};

}  // namespace gp::files
