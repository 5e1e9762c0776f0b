// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime/Text.h"

#include "platform/runtime/Failure.h"

namespace rt {

namespace {

bool IsContinuation(char byte) {
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

size_t CharacterCount(std::string_view text) {
    // Only lead bytes are counted: "aå" (bytes 61 C3 A5) gives 2.
    size_t count = 0;
    for (char byte : text)
        if (!IsContinuation(byte))
            ++count;
    return count;
}

size_t CharacterLength(std::string_view text, size_t at) {
    // `at` must lie below the size; for "åx" at 0 the length is 2.
    size_t length = 1;
    while (at + length < text.size() && IsContinuation(text[at + length]))
        ++length;
    return length;
}

std::string WithoutLastCharacters(std::string_view text, size_t count) {
    size_t end = text.size();
    for (size_t dropped = 0; dropped < count; ++dropped) {
        if (end == 0)
            throw Failure(kInvalidCall);
        // Steps back over continuation bytes to the lead byte: for "aå" and count 1, end goes 3,
        // 2, 1, leaving "a"; count 0 returns the text whole.
        do {
            --end;
        } while (end > 0 && IsContinuation(text[end]));
    }
    return std::string(text.substr(0, end));
}

std::string WithLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF copied on the next pass, so a, CR, CR, LF,
        // b becomes a, LF, LF, b.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\r' ? '\n' : text[i];
    }
    return out;
}

std::string TrimSpaces(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    // Empty text or text made only of spaces gives an empty result.
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace rt
