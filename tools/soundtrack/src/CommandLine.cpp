/*
 * Reads the soundtrack tool's arguments: one output path and an optional --seconds limit. The
 * limit is read with readPlainNumber and bounded by maxSeconds. On any failure it returns no
 * Options and sets a one-line message that ends with the usage line.
 */
#include "CommandLine.h"

#include "app/PlainNumber.h"

namespace soundtrack {
namespace {

constexpr const char* usage = "usage: vurntalvek-soundtrack [--seconds SECONDS] OUT.mp3";

// Seconds as every setting writes a number (PlainNumber.h).
std::optional<double> parseSeconds(const std::string& text) {
    const std::optional<PlainNumber> number = readPlainNumber(text);
    if (!number) {
        return std::nullopt;
    }
    const double value = number->value();
    // Written as !(value > 0.0) so that a NaN also fails; 0 and negatives fail, 3600 passes and
    // 3600.5 fails.
    if (!(value > 0.0) || value > maxSeconds) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    Options options;
    bool haveOutput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds") {
            if (i + 1 >= argc) {
                error = "--seconds needs a number of seconds; " + std::string(usage);
                return std::nullopt;
            }
            // The value is used up here, so "--seconds 5 out.mp3" leaves only out.mp3 to be taken
            // as the output.
            const std::string value = argv[++i];
            options.seconds = parseSeconds(value);
            if (!options.seconds) {
                error = "--seconds " + value + " is not a decimal number above 0 and up to " +
                        std::to_string(static_cast<int>(maxSeconds)) + "; " + usage;
                return std::nullopt;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg + "; " + usage;
            return std::nullopt;
        } else if (haveOutput) {
            error = "more than one output file given; " + std::string(usage);
            return std::nullopt;
        } else {
            options.output = arg;
            haveOutput = true;
        }
    }
    // An empty argument can set haveOutput while the path stays empty, so both are checked.
    if (!haveOutput || options.output.empty()) {
        error = "no output file given; " + std::string(usage);
        return std::nullopt;
    }
    return options;
}

}  // namespace soundtrack
