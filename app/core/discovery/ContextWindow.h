#pragma once
// How many tokens a session's context holds at most. The client says so
// itself in the events of newer versions (the hook keeps it per terminal);
// otherwise the model decides, as the client's own model table does: the
// models of version 5 and later and Opus from 4.7 on take a million, the
// older ones 200,000, and any of them a million when the user picked it with
// "[1m]". A model this table does not know takes what its project's last
// session implies (ProjectStats).
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace gp {

inline constexpr std::int64_t kLongContextWindow = 1000000;
inline constexpr std::int64_t kStandardContextWindow = 200000;

// The window of a model identifier (any case; with or without a date, a
// provider's prefix and suffix, or "[1m]"); nullopt for an identifier that
// names no model of a known family and version.
std::optional<std::int64_t> modelContextWindow(std::string_view model);

// Whether the model's window is a million tokens.
bool isLongContextModel(std::string_view model);

// `clientWindow` when above 0; else a million when any of `models` carries
// "[1m]" (the suffix of the user's choice is lost on the way to the answering
// model's name); else the window of the first of `models` the table knows;
// else `projectLimit`. `models` come in the order they are to be believed:
// the model that answered last first, then what the session started with or
// the user chose.
std::int64_t sessionContextLimit(std::int64_t clientWindow, std::initializer_list<std::string_view> models,
                                 std::int64_t projectLimit);

}  // namespace gp
