#include "platform/Timer.h"

#include "platform/web/Browser.h"

// The page's own monotonic counter (performance.now), in microseconds.
namespace timer {

std::uint64_t frequency() {
    return 1000000;
}

std::uint64_t ticks() {
    return static_cast<std::uint64_t>(vurn_page_microseconds());
}

}  // namespace timer
