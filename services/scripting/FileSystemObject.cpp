// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/scripting/FileSystemObject.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/desktop/Desktop.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Files.h"
#include "platform/runtime/TextEncoding.h"

namespace scripting {

namespace fs = std::filesystem;

namespace {

// The failure for a file that cannot be opened or read, with its path: a missing file is
// "File not found" (53), a refusal "Permission denied" (70); the catch-all "Path/File access
// error" (75) also says what the system said.
[[noreturn]] void ThrowReadFailure(int error, const std::string& name) {
    // ENOENT is tested before the general errno mapping, so a missing file always reports the
    // not-found number, whatever rt::NumberOfErrno would give for it.
    int32_t number = error == ENOENT ? rt::kFileNotFound : rt::NumberOfErrno(error);
    // The standard text of the number always ends with the path, so a script can see which file
    // failed.
    std::string description = rt::DescriptionOf(number) + ": " + name;
    // Only the catch-all number appends strerror, because its standard text alone does not say
    // which system error happened.
    if (number == rt::kPathFileAccess)
        description += " (" + std::string(std::strerror(error)) + ")";
    // The function never returns, so the error branches in ReadBytes need no return value after
    // calling it.
    throw rt::Failure(number, description);
}

// Reads the whole file with raw POSIX calls and returns the bytes undecoded; an empty file gives
// an empty string.
std::string ReadBytes(const std::string& name) {
    // O_CLOEXEC keeps the descriptor from being inherited by any program started through exec
    // while the read is in progress.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowReadFailure(errno, name);
    // Grows by one chunk per round, so its size is bounded only by the file.
    std::string bytes;
    // A file larger than this stack buffer simply takes more rounds of the loop.
    char buffer[65536];
    for (;;) {
        // read may return fewer bytes than asked for, so the loop keeps going until it returns 0.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupting the read is not a failure; the same read is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // errno is saved before close, because close may overwrite it and the report must show
            // the read's error.
            int error = errno;
            ::close(fd);
            ThrowReadFailure(error, name);
        }
        // Zero bytes means end of file.
        if (n == 0)
            break;
        // Only the n bytes actually read are appended, not the whole buffer.
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Every path out of this function closes the descriptor first, including both failure paths.
    return bytes;
}

}  // namespace

// "/tmp/" and "/tmp" are one folder; only a root folder's path ends in "/".
Folder::Folder(fs::path path)
    : path_(path.has_filename() || path == path.root_path() ? path : path.parent_path()) {}

// A trailing slash removed by the constructor stays removed, so a folder made from "/tmp/" reports
// "/tmp".
std::string Folder::Path() const {
    return path_.string();
}

// The root folder's name is the empty text, not the filename part of its path.
std::string Folder::Name() const {
    return IsRootFolder() ? "" : path_.filename().string();
}

std::string Folder::ShortName() const {
    return Name();
}

// True for "/" and also for an empty path, whose root_path is empty too; a relative path such as
// "data" is never root.
bool Folder::IsRootFolder() const {
    return path_ == path_.root_path();
}

// Null at the root lets a script walk upward and stop: "/tmp/a" gives "/tmp", then "/", then null.
std::shared_ptr<Folder> Folder::ParentFolder() const {
    if (IsRootFolder())
        return nullptr;
    return std::make_shared<Folder>(path_.parent_path());
}

// Lists only direct subfolders; with no error_code given, directory_iterator throws
// filesystem_error for a missing or unreadable folder.
std::vector<std::shared_ptr<Folder>> Folder::SubFolders() const {
    // Paths are collected and sorted first because directory_iterator yields entries in no set
    // order.
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(path_))
        if (entry.is_directory())
            paths.push_back(entry.path());
    // All entries share the same parent, so only their last part decides the order.
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<Folder>> folders;
    for (auto& p : paths)
        folders.push_back(std::make_shared<Folder>(p));
    return folders;
}

// No root check here: a bare name like "a.txt" has an empty parent path, which yields a Folder
// with an empty path.
std::shared_ptr<Folder> File::ParentFolder() const {
    return std::make_shared<Folder>(path_.parent_path());
}

// A reading stream gets the whole decoded text now; a writing stream starts empty and reaches disk
// only on Close.
TextStream::TextStream(fs::path path, std::string content, bool forWriting)
    : path_(std::move(path)), content_(std::move(content)), forWriting_(forWriting) {}

// An unclosed writing stream is still written when dropped; reading streams and closed streams do
// nothing.
TextStream::~TextStream() {
    if (!forWriting_ || closed_)
        return;
    // The exception must not leave the destructor, which is implicitly noexcept and would end the
    // program.
    try {
        Close();
    } catch (const std::exception&) {
        // A stream dropped without Close has nobody to tell; Close reports.
    }
}

// Text only piles up in memory; nothing reaches the file until Close.
void TextStream::Write(const std::string& text) {
    if (!forWriting_ || closed_)
        throw rt::Failure(rt::kInvalidCall, "The stream is not open for writing");
    // No separator is added, so each line must carry its own line end.
    content_ += text;
}

// The full text comes back on every call; no position advances, so a second call returns the same
// text.
std::string TextStream::ReadAll() {
    if (forWriting_)
        throw rt::Failure(rt::kInvalidCall, "The stream is not open for reading");
    return content_;
}

// Calling Close twice is harmless; the flag is set before writing, so if the write throws, neither
// a later Close nor the destructor tries again.
void TextStream::Close() {
    if (closed_)
        return;
    closed_ = true;
    if (forWriting_)
        rt::WriteFileAtomically(path_, textencoding::EncodeFile(content_));
}

// Only the temporary-folder kind (2) is supported; any other kind fails as an invalid call.
std::shared_ptr<Folder> FileSystemObject::GetSpecialFolder(int kind) {
    if (kind != TemporaryFolder)
        throw rt::Failure(rt::kInvalidCall);
    return std::make_shared<Folder>(desktop::Services().paths->TempFolder());
}

// Nothing checks that the name is unused in any folder.
std::string FileSystemObject::GetTempName() {
    return "rad" + rt::RandomHex(5) + ".tmp";
}

// Every check runs now, but the file itself is written only when the stream is closed.
std::shared_ptr<TextStream> FileSystemObject::CreateTextFile(const std::string& name,
                                                             bool overwrite, bool unicode) {
    if (unicode)
        throw rt::Failure(rt::kInvalidCall, "Only ANSI text files are written");
    // With overwrite off, any existing entry at the name refuses, a folder included, since
    // fs::exists does not look at the type.
    if (!overwrite && fs::exists(name))
        throw rt::Failure(rt::kFileAlreadyExists);
    // A bare name such as "x.txt" has an empty parent, which means the current folder and is
    // checked as ".".
    fs::path folder = fs::path(name).parent_path();
    if (!fs::is_directory(folder.empty() ? fs::path(".") : folder))
        throw rt::Failure(rt::kPathNotFound, "Path not found: " + folder.string());
    return std::make_shared<TextStream>(name, "", true);
}

// Only plain reading of an existing file is supported: mode ForReading, create off and format 0;
// any other combination fails as an invalid call.
std::shared_ptr<TextStream> FileSystemObject::OpenTextFile(const std::string& name, int mode,
                                                           bool create, int format) {
    if (mode != ForReading || create || format != 0)
        throw rt::Failure(rt::kInvalidCall);
    // The whole file is read and decoded now, so later changes to the file do not reach this
    // stream.
    return std::make_shared<TextStream>(name, textencoding::DecodeFile(ReadBytes(name)), false);
}

bool FileSystemObject::FileExists(const std::string& name) {
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of throwing,
    // and a folder is false too.
    return fs::is_regular_file(name, error);
}

std::shared_ptr<File> FileSystemObject::GetFile(const std::string& name) {
    // A folder at the name also reports not found, since FileExists accepts only regular files.
    if (!FileExists(name))
        throw rt::Failure(rt::kFileNotFound, "File not found: " + name);
    return std::make_shared<File>(name);
}

}  // namespace scripting
