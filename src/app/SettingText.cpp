/*
 * Checks and shows setting text as UTF-8. sequenceLength validates one sequence at a time.
 * isWholeText walks the text with it to accept or reject a value. shownText walks it to write any
 * bytes into a one-line message, which wantsInstead wraps.
 */
#include "app/SettingText.h"

namespace {

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    // `at` must be below text.size(). Bytes are read unsigned so that comparisons with 0x80 and
    // above work.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLeast = 0x80;
    unsigned char secondMost = 0xBF;
    // Leads from 0x80 to 0xC1 fall to the else: stray continuation bytes and overlong two-byte
    // forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Narrowing the second byte's range is how UTF-8 rejects overlong forms and surrogates.
        // For example, "\xED\xA0\x80" fails because 0xA0 is above 0x9F.
        secondLeast = lead == 0xE0 ? 0xA0 : secondLeast;
        secondMost = lead == 0xED ? 0x9F : secondMost;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLeast = lead == 0xF0 ? 0x90 : secondLeast;
        secondMost = lead == 0xF4 ? 0x8F : secondMost;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid rather than being read past the
    // end.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char least = i == 1 ? secondLeast : 0x80;
        const unsigned char most = i == 1 ? secondMost : 0xBF;
        if (byte(at + i) < least || byte(at + i) > most) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool isWholeText(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        // A NUL is a valid one-byte sequence, so it is refused separately.
        if (length == 0 || text[at] == '\0') {
            return false;
        }
        at += length;
    }
    return true;
}

std::string shownText(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequenceLength(text, at);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            const char* const digits = "0123456789abcdef";
            shown += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        } else {
            shown += text.substr(at, length);
        }
        // An invalid byte is shown alone and the walk resumes at the next byte, so one bad lead
        // does not swallow the valid bytes after it.
        at += length == 0 ? 1 : length;
    }
    return shown;
}

std::string wantsInstead(const std::string& name, const std::string& wanted,
                         std::string_view value) {
    return name + " wants " + wanted + ", not \"" + shownText(value) + "\"";
}
