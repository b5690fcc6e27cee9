#include "platform/Timer.h"

#include "platform/web/Browser.h"

// On a page the presentation's clock is the music's (see Browser.js), so
// that the picture keeps to what is heard.
namespace timer {

std::uint64_t frequency() {
    return 1000000;
}

std::uint64_t ticks() {
    return static_cast<std::uint64_t>(vurn_clock_microseconds());
}

}  // namespace timer
