// The HTTP `Date` header in the form every server sends (RFC 7231's IMF-fixdate,
// "Sun, 06 Nov 1994 08:49:37 GMT"): the browser's trusted time is the serving host's clock.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cascade {

// The moment the header names; nullopt (and why in `error`) when it is not an IMF-fixdate with a
// real date (its weekday included) or names an implausible time (platform/services/time_window.h).
// The obsolete RFC 850 and asctime forms are refused: no server of this century sends them.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text,
                                                                   std::string* error = nullptr);

}  // namespace cascade
