/*
 * Reads a command line into a CLI11 app and turns what happened into an ArgumentsOutcome: parsed,
 * help text, version line or one sentence of complaint. valuesApart first rewrites argv, refusing
 * a value given to a flag and splitting "--opt=" into the option and an empty word. CLI11 then
 * parses with extras allowed. Its exceptions and leftover words are sorted afterwards into help,
 * version, unknown option, missing positional or surplus positional.
 */
#include "app/Arguments.h"

#include <cctype>
#include <vector>

#include "app/SettingText.h"

namespace {

std::string usageOf(const CLI::App& app) {
    std::string usage = app.help();
    // Strips trailing newlines only; npos + 1 wraps to 0, so a text of nothing but newlines
    // becomes empty.
    usage.erase(usage.find_last_not_of('\n') + 1);
    return usage;
}

std::string versionOf(const CLI::App& app) {
    return app.get_name() + " " + VURNTALVEK_VERSION;
}

// Of the arguments no option took, the first that looks like an option.
std::optional<std::string> unknownOption(const CLI::App& app) {
    for (const std::string& extra : app.remaining()) {
        // "-x" and "--foo" count as options, while "-", "--" and negative numbers such as "-3" or
        // "-0.5" do not.
        if (extra != "--" && extra.size() > 1 && extra[0] == '-' &&
            !std::isdigit(static_cast<unsigned char>(extra[1]))) {
            return extra;
        }
    }
    return std::nullopt;
}

// The arguments as CLI11 is to read them, or a flag given a value. CLI11
// takes "--to=" for "--to" alone, which then takes the next argument as its
// value: it becomes "--to" "", an empty value like any other.
std::vector<std::string> valuesApart(const CLI::App& app, int argc, const char* const* argv,
                                     std::string& flagWithValue) {
    std::vector<std::string> words(argv, argv + argc);
    std::vector<std::string> read;
    bool optionsEnded = false;
    // Index 0 is the program name and is copied untouched; after "--" every word is copied as
    // written.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        const std::size_t equals = word.find('=');
        const CLI::Option* option = nullptr;
        if (i > 0 && !optionsEnded && word.compare(0, 2, "--") == 0 &&
            equals != std::string::npos) {
            // Only the part before '=' is looked up, without throwing; an unknown name passes
            // through for unknownOption to report.
            option = app.get_option_no_throw(word.substr(0, equals));
        }
        // A flag takes no value: "--loop=1" sets flagWithValue to "--loop" and returns an empty
        // list that is never parsed.
        if (option != nullptr && option->get_expected_max() == 0) {
            flagWithValue = word.substr(0, equals);
            return {};
        }
        // "--to=" becomes "--to" and ""; any other value stays attached as written.
        if (option != nullptr && equals + 1 == word.size()) {
            read.push_back(word.substr(0, equals));
            read.emplace_back();
            continue;
        }
        optionsEnded = optionsEnded || word == "--";
        read.push_back(word);
    }
    return read;
}

}  // namespace

ArgumentsOutcome readArguments(CLI::App& app, int argc, const char* const* argv,
                               std::optional<Positional> positional) {
    // Drops CLI11's own help flag, so -h and --help set `help` like any other flag.
    app.set_help_flag();
    bool help = false;
    bool version = false;
    app.add_flag("-h,--help", help, helpFlagHelp);
    app.add_flag("--version", version, versionFlagHelp);
    std::string flagWithValue;
    const std::vector<std::string> words = valuesApart(app, argc, argv, flagWithValue);
    if (!flagWithValue.empty()) {
        return {ArgumentsOutcome::Kind::bad, flagWithValue + " takes no value"};
    }
    // The pointers point into `words`, which must outlive the parse below.
    std::vector<const char*> read;
    for (const std::string& word : words) {
        read.push_back(word.c_str());
    }
    // Unknown options and surplus positionals are told apart below.
    app.allow_extras();
    try {
        app.parse(static_cast<int>(read.size()), read.data());
    } catch (const CLI::RequiredError&) {
        if (const std::optional<std::string> unknown = unknownOption(app)) {
            return {ArgumentsOutcome::Kind::bad, "unknown option " + shownText(*unknown)};
        }
        if (help || version || !positional) {
            return {help ? ArgumentsOutcome::Kind::help : ArgumentsOutcome::Kind::version,
                    help ? usageOf(app) : versionOf(app)};
        }
        return {ArgumentsOutcome::Kind::bad,
                std::string("no ") + positional->name + " given: name " + positional->whatToName};
    } catch (const CLI::ArgumentMismatch& error) {
        // "--fps: 1 required TEXT missing": the option comes first.
        const std::string what = error.what();
        // The text before ':' names the option, so the example reads "--fps needs a value".
        return {ArgumentsOutcome::Kind::bad, what.substr(0, what.find(':')) + " needs a value"};
    } catch (const CLI::ParseError& error) {
        return {ArgumentsOutcome::Kind::bad, error.what()};
    }
    // Help wins when both flags are given.
    if (help) {
        return {ArgumentsOutcome::Kind::help, usageOf(app)};
    }
    if (version) {
        return {ArgumentsOutcome::Kind::version, versionOf(app)};
    }
    if (const std::optional<std::string> unknown = unknownOption(app)) {
        return {ArgumentsOutcome::Kind::bad, "unknown option " + shownText(*unknown)};
    }
    // No unknown option is left, so each remaining word other than "--" is a positional the app
    // did not take.
    std::vector<std::string> surplus;
    for (const std::string& extra : app.remaining()) {
        if (extra != "--") {
            surplus.push_back(extra);
        }
    }
    if (!surplus.empty()) {
        if (!positional) {
            return {ArgumentsOutcome::Kind::bad,
                    "unexpected argument \"" + shownText(surplus[0]) + "\""};
        }
        return {ArgumentsOutcome::Kind::bad, std::string("more than one ") + positional->name +
                                                 " given (\"" + shownText(surplus[0]) + "\")"};
    }
    // A default outcome is parsed, with empty text.
    return {};
}
