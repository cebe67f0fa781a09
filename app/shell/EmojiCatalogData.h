#pragma once
// The entries of each catalogue category, in display order.
#include "app/shell/EmojiCatalog.h"

namespace gp::emojidata {

extern const CatalogEntry kSmileys[66];
extern const CatalogEntry kPeople[51];
extern const CatalogEntry kAnimals[66];
extern const CatalogEntry kFood[74];
extern const CatalogEntry kActivities[63];
extern const CatalogEntry kTravel[68];
extern const CatalogEntry kObjects[87];
extern const CatalogEntry kSymbols[66];
extern const CatalogEntry kNature[60];
extern const CatalogEntry kFlags[48];

}  // namespace gp::emojidata
