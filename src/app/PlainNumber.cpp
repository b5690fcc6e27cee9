/*
 * Reads a plain decimal text into its whole and fraction digits, trimmed so that compare() orders
 * numbers exactly, by text, with no floating point; value() gives a double.
 */
#include "app/PlainNumber.h"

#include <algorithm>

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<PlainNumber> readPlainNumber(std::string_view text) {
    // Split at the first '.': with none, whole takes all the text and the fraction stays empty. A
    // second '.' falls in the fraction and fails allDigits.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // "" and "." alone are refused; "12." and ".5" pass.
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    PlainNumber number;
    number.writtenWhole = dot == std::string_view::npos;
    // Worked case: "007.50" gives whole "7" and fraction "5"; "0" gives an empty whole, since all
    // its digits are zeros.
    const std::size_t firstSignificant = whole.find_first_not_of('0');
    if (firstSignificant != std::string_view::npos) {
        number.whole = whole.substr(firstSignificant);
    }
    const std::size_t lastSignificant = fraction.find_last_not_of('0');
    if (lastSignificant != std::string_view::npos) {
        number.fraction = fraction.substr(0, lastSignificant + 1);
    }
    return number;
}

int compare(const PlainNumber& a, const PlainNumber& b) {
    // With the leading zeros gone, more whole digits means a larger number: "100" is above "99".
    if (a.whole.size() != b.whole.size()) {
        return a.whole.size() < b.whole.size() ? -1 : 1;
    }
    if (const int wholes = a.whole.compare(b.whole); wholes != 0) {
        return wholes;
    }
    // Without trailing zeros, the fractions compare as texts.
    return a.fraction.compare(b.fraction);
}

// Digits are added up in order: "12.5" gives 12 plus 5 times 0.1.
double PlainNumber::value() const {
    double value = 0.0;
    for (const char c : whole) {
        value = value * 10.0 + (c - '0');
    }
    double place = 0.1;
    for (const char c : fraction) {
        value += (c - '0') * place;
        place /= 10.0;
    }
    return value;
}
