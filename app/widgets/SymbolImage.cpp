/*
 * Asks the standard catalogue for the symbol and moves the result into a shared, read-only image,
 * or returns null without one.
 */
#include "app/widgets/SymbolImage.h"

namespace gp {

std::shared_ptr<const Image> symbolImage(std::string_view name, double pointSize, FontWeight weight,
                                         double scale, Color color) {
  auto image = SymbolCatalog::standard().image(name, {pointSize, weight}, scale, color);
  if (!image) return nullptr;
  return std::make_shared<const Image>(std::move(*image));
}

}  // namespace gp
