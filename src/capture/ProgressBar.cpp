/*
 * Draws a one-line progress bar on a terminal and redraws it in place with a carriage return on
 * each update. progressLine builds the text from frames done, the total and the time since
 * construction. Drawing happens only when the stream is a terminal, and the destructor ends the
 * line only if something was drawn.
 */
#include "capture/ProgressBar.h"

#include <unistd.h>

#include "TimeText.h"

namespace {

constexpr int barWidth = 30;

}  // namespace

std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds) {
    // An empty total counts as done, so the bar shows full rather than dividing by zero.
    const double fraction =
        total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    // Truncates: 15 of 40 frames is 0.375 x 30 = 11.25, so 11 '#' and 19 '-'.
    const auto filled = static_cast<int>(fraction * barWidth);
    std::string bar = "[" + std::string(filled, '#') + std::string(barWidth - filled, '-') + "]";
    char counts[96];
    std::snprintf(counts, sizeof counts, " %llu/%llu frames", static_cast<unsigned long long>(done),
                  static_cast<unsigned long long>(total));
    std::string line = bar + counts;
    // No rate or estimate before the first frame or with no time passed, since both would divide
    // by zero.
    if (done == 0 || elapsedSeconds <= 0.0) {
        return line;
    }
    const double fps = static_cast<double>(done) / elapsedSeconds;
    char rate[48];
    std::snprintf(rate, sizeof rate, "  %.2f fps", fps);
    line += rate;
    const auto secondsLeft =
        static_cast<std::uint64_t>(static_cast<double>(total - done) / fps + 0.5);
    line += "  " + timeline::clockText(secondsLeft * 1000, timeline::ClockUnit::seconds) + " left";
    return line;
}

ProgressBar::ProgressBar(std::FILE* stream, std::uint64_t total)
    : stream_(stream),
      total_(total),
      enabled_(isatty(fileno(stream)) == 1),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    if (drawn_) {
        // Ends the bar's line so later output starts on a fresh one.
        std::fputc('\n', stream_);
    }
}

void ProgressBar::update(std::uint64_t done) {
    if (!enabled_) {
        return;
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    // Pads over the end of a longer previous line.
    std::fprintf(stream_, "\r%-78s", progressLine(done, total_, elapsed.count()).c_str());
    std::fflush(stream_);
    drawn_ = true;
}
