#pragma once
// The gdk-pixbuf functions our picture code calls, found in
// libgdk_pixbuf-2.0 the first time a picture other than our own PNGs is
// decoded or a project icon is imported, rather than linked into the
// program: most runs never decode one and so never map gdk-pixbuf and the
// image libraries it pulls in. Every entry is resolved at load, or the
// library is refused as a whole. The header is used for its types only;
// include it from .cpp files.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

// Every function resolved by name, "gdk_pixbuf_" + the entry.
#define GP_PIXBUF_FUNCTIONS(X)  \
  X(get_width)                  \
  X(get_height)                 \
  X(get_n_channels)             \
  X(get_rowstride)              \
  X(get_has_alpha)              \
  X(get_bits_per_sample)        \
  X(get_colorspace)             \
  X(read_pixels)                \
  X(get_file_info)              \
  X(new_from_file)              \
  X(new_from_data)              \
  X(new_subpixbuf)              \
  X(add_alpha)                  \
  X(scale)                      \
  X(apply_embedded_orientation) \
  X(save_to_bufferv)            \
  X(loader_new)                 \
  X(loader_set_size)            \
  X(loader_write)               \
  X(loader_close)               \
  X(loader_get_pixbuf)

class PixbufLibrary {
 public:
  static constexpr const char* kDefaultFile = "libgdk_pixbuf-2.0.so.0";

  // Opens `file` (empty: kDefaultFile) and resolves every entry. Fails with
  // one message naming the library and what it lacks. Loading again finds
  // the library already mapped (see SharedLibrary).
  static Expected<std::shared_ptr<const PixbufLibrary>> load(const std::string& file);

#define GP_PIXBUF_ENTRY(name) decltype(&::gdk_pixbuf_##name) name = nullptr;
  GP_PIXBUF_FUNCTIONS(GP_PIXBUF_ENTRY)
#undef GP_PIXBUF_ENTRY
  decltype(&::gdk_pixbuf_new) pixbuf_new = nullptr;  // gdk_pixbuf_new: `new` cannot name a member

 private:
  PixbufLibrary() = default;
};

}  // namespace gp
