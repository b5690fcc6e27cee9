#include "app/Arguments.h"

#include <cctype>
#include <vector>

namespace {

std::string usageOf(const CLI::App& app) {
    std::string usage = app.help();
    usage.erase(usage.find_last_not_of('\n') + 1);
    return usage;
}

std::string versionOf(const CLI::App& app) {
    return app.get_name() + " " + VURNTALVEK_VERSION;
}

// Of the arguments no option took, the first that looks like an option.
std::optional<std::string> unknownOption(const CLI::App& app) {
    for (const std::string& extra : app.remaining()) {
        if (extra != "--" && extra.size() > 1 && extra[0] == '-' &&
            !std::isdigit(static_cast<unsigned char>(extra[1]))) {
            return extra;
        }
    }
    return std::nullopt;
}

}  // namespace

ArgumentsOutcome readArguments(CLI::App& app, int argc, const char* const* argv,
                               std::optional<Positional> positional) {
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help, "print this usage and exit")->disable_flag_override();
    app.add_flag("--version", version, "print the version and exit")->disable_flag_override();
    // Unknown options and surplus positionals are told apart below.
    app.allow_extras();
    try {
        app.parse(argc, argv);
    } catch (const CLI::RequiredError&) {
        if (const std::optional<std::string> unknown = unknownOption(app)) {
            return {ArgumentsOutcome::Kind::bad, "unknown option " + *unknown};
        }
        if (help || version || !positional) {
            return {help ? ArgumentsOutcome::Kind::help : ArgumentsOutcome::Kind::version,
                    help ? usageOf(app) : versionOf(app)};
        }
        return {ArgumentsOutcome::Kind::bad,
                std::string("no ") + positional->name + " given: name " + positional->whatToName};
    } catch (const CLI::ArgumentMismatch& error) {
        // "--fps: 1 required TEXT missing", "loop was given a disallowed flag
        // override": the option comes first.
        const std::string what = error.what();
        if (what.find("flag override") != std::string::npos) {
            return {ArgumentsOutcome::Kind::bad,
                    "--" + what.substr(0, what.find(' ')) + " takes no value"};
        }
        return {ArgumentsOutcome::Kind::bad, what.substr(0, what.find(':')) + " needs a value"};
    } catch (const CLI::ParseError& error) {
        return {ArgumentsOutcome::Kind::bad, error.what()};
    }
    if (help) {
        return {ArgumentsOutcome::Kind::help, usageOf(app)};
    }
    if (version) {
        return {ArgumentsOutcome::Kind::version, versionOf(app)};
    }
    if (const std::optional<std::string> unknown = unknownOption(app)) {
        return {ArgumentsOutcome::Kind::bad, "unknown option " + *unknown};
    }
    std::vector<std::string> surplus;
    for (const std::string& extra : app.remaining()) {
        if (extra != "--") {
            surplus.push_back(extra);
        }
    }
    if (!surplus.empty()) {
        if (!positional) {
            return {ArgumentsOutcome::Kind::bad, "unexpected argument \"" + surplus[0] + "\""};
        }
        return {ArgumentsOutcome::Kind::bad, std::string("more than one ") + positional->name +
                                                 " given (\"" + surplus[0] + "\")"};
    }
    return {};
}
