#pragma once
// What the rows of a session list draw, as one text per display item: two
// lists with equal keys look the same, so a refresh whose key is unchanged
// leaves the table (its hover and scroll position) alone. Besides the
// figures a cell shows, the key holds the neighbour facts that shape a
// card's corners and the identity of each session (its id; for an agent
// row its parent's), so two look-alike sessions never share a key and the
// list never keeps a row that stands for another session.
#include <string>
#include <vector>

#include "app/core/model/DisplayItem.h"
#include "app/core/model/ListModel.h"

namespace gp {

class AppSettings;

namespace SessionListRenderKey {

inline constexpr const char* kSeparator = "¦";

std::vector<std::string> make(const std::vector<DisplayItem>& items, const ListModel& model,
                              const AppSettings& settings, double wallNow);

}  // namespace SessionListRenderKey
}  // namespace gp
