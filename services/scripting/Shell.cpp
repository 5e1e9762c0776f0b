// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/scripting/Shell.h"

#include <cctype>
#include <vector>

#include "platform/desktop/Desktop.h"
#include "platform/runtime/Failure.h"

namespace scripting {

namespace fs = std::filesystem;

// The default action hands the path to the launcher's Open, the same as the "Open" verb.
void ShellItem::InvokeVerb() {
    desktop::Services().launcher->Open(path_.string());
}

void ShellItem::InvokeVerb(const std::string& verb) {
    // Each verb is matched in exactly two spellings, capitalised and lower case; "PRINT" fails as
    // unknown.
    if (verb == "Print" || verb == "print") {
        // The path goes to lp as one argument with no shell in between, so blanks in it stay
        // inside that argument.
        desktop::Services().launcher->Start("lp", {path_.string()});
    } else if (verb == "Open" || verb == "open") {
        InvokeVerb();
    } else {
        throw rt::Failure(rt::kInvalidCall, "Unknown verb " + verb);
    }
}

std::shared_ptr<ShellItem> ShellItems::Item(const std::string& name) {
    std::error_code error;
    fs::path path = folder_ / name;
    // An empty name is refused first because folder_ / "" is the folder itself, which exists; any
    // error from exists counts as missing.
    if (name.empty() || !fs::exists(path, error))
        return nullptr;
    return std::make_shared<ShellItem>(path);
}

std::shared_ptr<ShellFolder> ShellApplication::NameSpace(const std::string& folder) {
    std::error_code error;
    // An error_code failure reads as "not a folder", so the caller gets null rather than an
    // exception.
    if (folder.empty() || !fs::is_directory(folder, error))
        return nullptr;
    return std::make_shared<ShellFolder>(folder);
}

namespace {

// "https:", "mailto:", "file:" ... : a scheme of two or more letters before the colon.
bool IsWebAddress(const std::string& command) {
    // Only the first colon matters; anything after it is not checked.
    size_t colon = command.find(':');
    // Needing two characters before the colon keeps a drive-like "C:" form from counting as an
    // address; "ab:x" passes.
    if (colon == std::string::npos || colon < 2 || !std::isalpha(uint8_t(command[0])))
        return false;
    // The scheme may hold letters, digits, "+", "-" and "."; a blank makes it fail, so "my file:x"
    // is no address.
    for (size_t i = 1; i < colon; ++i) {
        char c = command[i];
        if (!std::isalnum(uint8_t(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Words between blanks; double quotes keep blanks inside a word and are dropped.
std::vector<std::string> CommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    // Example: lp "a b.txt" -n 2 gives the words lp, a b.txt, -n and 2.
    for (char c : command) {
        if (c == '"') {
            quoted = !quoted;
            // Setting inWord at a quote makes "" yield one empty word instead of nothing.
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it, so it is pushed here.
    if (inWord)
        words.push_back(word);
    return words;
}

}  // namespace

void WshShell::Run(const std::string& command) {
    std::error_code error;
    // The whole command is checked as a path, so "notes.txt" opens with the handler while
    // "notes.txt x" is split into a program and an argument.
    if (IsWebAddress(command) || fs::exists(command, error)) {
        desktop::Services().launcher->Open(command);
        return;
    }
    std::vector<std::string> words = CommandWords(command);
    // A command of blanks only gives no words and fails here.
    if (words.empty())
        throw rt::Failure(rt::kInvalidCall, "Nothing to run");
    // The first word is the program; the remaining words are passed on unchanged.
    std::string program = words.front();
    words.erase(words.begin());
    desktop::Services().launcher->Start(program, words);
}

}  // namespace scripting
