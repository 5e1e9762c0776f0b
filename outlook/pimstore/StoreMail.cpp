// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/pimstore/StoreMail.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include "outlook/calendar/Uid.h"
#include "platform/desktop/Desktop.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/Text.h"

namespace pimstore {

namespace fs = std::filesystem;

namespace {

// Turns a mail into a Maildir draft. MessageText builds a plain-text message, encoding To and
// Subject as RFC 2047 words when they hold more than printable ASCII. Display writes it under a
// unique Maildir name in the drafts folder's cur, then tries the desktop's mail composer. The
// helpers here do the Base64, the splitting into words and the naming.
unsigned Byte(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::string Base64(const std::string& bytes) {
    static const char* const kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Every full three bytes give four digits. For "a" alone, the tail below makes n = 0x610000,
    // which gives "YQ==".
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned n = Byte(bytes, i) << 16 | Byte(bytes, i + 1) << 8 | Byte(bytes, i + 2);
        for (int shift : {18, 12, 6, 0})
            out += kDigits[(n >> shift) & 63];
    }
    if (i < bytes.size()) {
        unsigned n = Byte(bytes, i) << 16;
        if (i + 1 < bytes.size())
            n |= Byte(bytes, i + 1) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        // With two bytes left only the last digit is padding; with one byte left, the last two
        // are.
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool NeedsEncoding(const std::string& value) {
    for (unsigned char c : value)
        if (c < 0x20 || c >= 0x7F)
            return true;
    return false;
}

// Whole UTF-8 characters per encoded word, so no word splits a character.
std::vector<std::string> Chunks(const std::string& text, size_t maxBytes) {
    std::vector<std::string> chunks(1);
    for (size_t i = 0; i < text.size();) {
        // A character that would push a chunk past maxBytes starts a new chunk, so a 3-byte
        // character never straddles two words.
        size_t length = rt::CharacterLength(text, i);
        if (chunks.back().size() + length > maxBytes)
            chunks.emplace_back();
        chunks.back() += text.substr(i, length);
        i += length;
    }
    return chunks;
}

std::string RfcDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S %z", &local);
    return text;
}

std::string UniqueName() {
    static std::atomic<unsigned> counter{0};
    char host[256] = "localhost";
    // The buffer is passed one byte short, so a truncated host name still ends in the zero the
    // initializer put there.
    gethostname(host, sizeof host - 1);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // Follows the Maildir form seconds.M<microseconds>P<pid>Q<counter>.host; e.g. 5000123
    // microseconds give "5.M123P…". The counter keeps names apart within one microsecond.
    return std::to_string(micros / 1000000) + ".M" + std::to_string(micros % 1000000) + "P" +
           std::to_string(getpid()) + "Q" + std::to_string(counter++) + "." + host;
}

}  // namespace

std::string EncodeHeader(const std::string& value) {
    if (!NeedsEncoding(value))
        return value;
    std::string out;
    // 45 bytes make 60 Base64 digits, so each word is 72 characters with its markers. Every word
    // after the first goes on a folded line.
    for (const std::string& chunk : Chunks(value, 45)) {
        if (!out.empty())
            out += "\n ";
        out += "=?UTF-8?B?" + Base64(chunk) + "?=";
    }
    return out;
}

std::string StoreMail::MessageText() const {
    std::string text;
    text += "From: \n";
    text += "To: " + EncodeHeader(to_) + "\n";
    text += "Subject: " + EncodeHeader(subject_) + "\n";
    text += "Date: " + RfcDate() + "\n";
    text += "Message-ID: <" + calendar::NewUid() + "@velmora.invalid>\n";
    text += "MIME-Version: 1.0\n";
    text += "Content-Type: text/plain; charset=UTF-8\n";
    text += "Content-Transfer-Encoding: 8bit\n";
    text += "\n";
    text += rt::WithLineFeeds(body_);
    // The blank line above keeps the text non-empty here; a body without a final line feed gets
    // one.
    if (text.back() != '\n')
        text += "\n";
    return text;
}

void StoreMail::Display() {
    std::error_code error;
    if (!fs::is_directory(drafts_ / "cur", error))
        throw rt::Failure(rt::kPathNotFound,
                          "Path not found: the drafts folder " + drafts_.string());
    // ":2,D" is the Maildir info part that marks the message as a draft.
    draftFile_ = drafts_ / "cur" / (UniqueName() + ":2,D");
    rt::WriteFileAtomically(draftFile_, MessageText());
    // The draft is safe; the user still has to learn where it is when nothing opens.
    const std::string kept =
        "No mail program could be started. The mail is kept as a draft in " + draftFile_.string();
    auto& launcher = *desktop::Services().launcher;
    // With no handler for mailto, or a launch that throws, the failure names the draft file so the
    // user can still find the mail.
    if (!launcher.HandlesScheme("mailto"))
        throw rt::Failure(rt::kFileNotFound, kept);
    try {
        launcher.Start("xdg-email", {"--subject", subject_, "--body", body_, to_});
    } catch (const std::exception&) {
        throw rt::Failure(rt::kFileNotFound, kept);
    }
}

}  // namespace pimstore
