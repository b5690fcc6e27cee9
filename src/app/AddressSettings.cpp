/*
 * Splits a page address's query at '&' into name and value parts, decodes '+' and %-escapes in
 * each, and reads those parts by the settings table into a Settings, stopping at the first bad
 * value.
 */
#include "app/AddressSettings.h"

#include <cctype>
#include <string_view>

#include "app/SettingsTable.h"

namespace {

int hexDigit(char c) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// What a form in the page's address means by the text: "%20" and '+' are spaces.
std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // Two hex digits make one byte: "%41" gives 4*16+1 = 65. A '%' without two hex digits
            // after it, as in "%zz" or a trailing "%2", is kept as it stands.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Every piece between '&'s becomes a part, empty ones too: "" gives one empty part, "a=1&" gives
// two. Only the first '=' splits, so "x=a=b" has the value "a=b".
std::vector<AddressPart> addressParts(const std::string& query) {
    std::vector<AddressPart> parts;
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string_view part = std::string_view(query).substr(start, end - start);
        start = end + 1;
        const std::size_t equals = part.find('=');
        parts.push_back({decoded(part.substr(0, equals)),
                         equals == std::string_view::npos ? "" : decoded(part.substr(equals + 1))});
    }
    return parts;
}

std::optional<std::string> readAddressSettings(const std::string& query, Settings& settings) {
    return readAddress(query, settingsTable(), settings);
}
