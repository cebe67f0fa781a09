/*
 * Opens the library and looks up its functions by name; no single lookup is checked, as
 * `complete()` decides at the end for all of them.
 */
#include "platform/graphics/pixbuf/PixbufLibrary.h"

#include "platform/foundation/SharedLibrary.h"

namespace gp {

Expected<std::shared_ptr<const PixbufLibrary>> PixbufLibrary::load(const std::string& file) {
  auto so = SharedLibrary::open(file.empty() ? kDefaultFile : file);
  if (!so) return so.error();
  // Not `make_shared`, which cannot reach the private constructor.
  std::shared_ptr<PixbufLibrary> lib(new PixbufLibrary);
#define GP_PIXBUF_RESOLVE(entry) so->find(lib->entry, "gdk_pixbuf_" #entry);
  GP_PIXBUF_FUNCTIONS(GP_PIXBUF_RESOLVE)
#undef GP_PIXBUF_RESOLVE
  so->find(lib->pixbuf_new, "gdk_pixbuf_new");
  if (auto complete = so->complete(); !complete) return complete.error();
  return std::shared_ptr<const PixbufLibrary>(std::move(lib));
}

}  // namespace gp
