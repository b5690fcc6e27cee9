#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one way every setting writes a number: decimal digits with at most one
// '.', and a digit on at least one side of it ("12", "0.5", ".5", "12.").
// No sign, exponent, hex, space or anything else: what one setting refuses,
// every setting refuses.
struct PlainNumber {
    // Without leading zeros ("" for none) and the fraction without trailing
    // zeros, so that equal numbers are equal texts.
    std::string whole;
    std::string fraction;

    // Digits only: what a whole number is written as.
    bool writtenWhole = false;

    double value() const;
};

std::optional<PlainNumber> readPlainNumber(std::string_view text);

// Less than zero, zero or more than zero as `a` is below, at or above `b`, exactly.
int compare(const PlainNumber& a, const PlainNumber& b);
