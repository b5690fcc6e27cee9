/*
 * Turns a program's usage and option list into a section 1 manual page in roff. Every piece of
 * text passes through roff() so that backslashes, minus signs and a leading dot or quote print
 * literally. paragraph() joins the wrapped usage lines into one line for roff to refill, and
 * flags() sets each comma-separated spelling of an option in bold. manPage() writes the header and
 * then the NAME, SYNOPSIS, DESCRIPTION and OPTIONS sections, in that order.
 */
#include "ManPage.h"

#include <cctype>

namespace {

// Text as roff prints it: a backslash and a minus escaped, and no line
// taken for a request.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // roff reads a line starting with a dot or a quote as a request, so the zero-width \& is
        // put before it.
        if (lineStart && (c == '.' || c == '\'')) {
            out += "\\&";
        }
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        // Only the character after a newline starts a line; the text's first character does too,
        // from the initial true.
        lineStart = c == '\n';
    }
    return out;
}

// The lines a terminal's usage breaks, as one paragraph for roff to fill.
std::string paragraph(const std::string& text) {
    std::string joined = text;
    for (char& c : joined) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return roff(joined);
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// "-h, --help" in bold, each flag apart.
std::string flags(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // Example: "-h, --help" gives \fB\-h\fR, \fB\-\-help\fR; start = end + 2 steps over the ",
        // " separator, and going past the end stops the loop.
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        out += (out.empty() ? "" : ", ") + std::string("\\fB") +
               roff(text.substr(start, end - start)) + "\\fR";
        start = end + 2;
    }
    return out;
}

}  // namespace

std::string manPage(const ProgramUsage& usage, const std::vector<ManOption>& options,
                    const std::string& version) {
    // "name \- what it does", in lower case as such lines are.
    std::string summary = usage.summary;
    // The NAME line drops the final full stop and lowers the first letter, so "Plays music."
    // becomes "plays music" after the \- dash.
    if (!summary.empty() && summary.back() == '.') {
        summary.pop_back();
    }
    if (!summary.empty()) {
        summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
    }
    std::string page = ".TH " + roff(upper(usage.name)) + " 1 \"\" \"" + roff(usage.name) + " " +
                       roff(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\n" + roff(usage.name) + " \\- " + paragraph(summary) + "\n";
    page += ".SH SYNOPSIS\n.B " + roff(usage.name) + "\n[\\fIOPTIONS\\fR]";
    if (usage.operand) {
        page += " \\fI" + roff(usage.operand->name) + "\\fR";
    }
    // The DESCRIPTION section uses the summary unchanged, keeping its case and its full stop.
    page += "\n.SH DESCRIPTION\n" + paragraph(usage.summary) + "\n";
    if (usage.operand) {
        page += ".TP\n\\fI" + roff(usage.operand->name) + "\\fR\n" + paragraph(usage.operandHelp) +
                "\n";
    }
    if (usage.footer[0] != '\0') {
        page += ".PP\n" + paragraph(usage.footer) + "\n";
    }
    page += ".SH OPTIONS\n";
    for (const ManOption& option : options) {
        page += ".TP\n" + flags(option.flag);
        if (!option.valueName.empty()) {
            page += " \\fI" + roff(option.valueName) + "\\fR";
        }
        page += "\n" + paragraph(option.help) + "\n";
    }
    return page;
}
