// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <set>

#include "platform/runtime/Failure.h"
#include "platform/runtime/ProgramState.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowIo(int32_t number, const std::string& what, const fs::path& path) {
    // errno is read only here, when the message is built, so a caller must throw before any other
    // call can change it; the message names the path passed in.
    throw Failure(number, what + " " + path.string() + ": " + std::strerror(errno));
}

void WriteAll(int fd, const std::string& bytes, const fs::path& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop carries on after what was taken; a
        // call interrupted by a signal (EINTR) is simply repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ThrowIo(kPathFileAccess, "Cannot write", path);
        done += static_cast<size_t>(n);
    }
}

void KeepPermissions(int fd, const fs::path& target) {
    struct stat existing;
    // stat follows links, so a target linking to a regular file lends its mode; a missing target
    // or a failed fchmod leaves the temporary at its creation mode.
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
}

void SyncFolder(const fs::path& folder) {
    // Flushing the folder makes the rename itself last through a crash, not only the file's bytes.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;  // the rename is done; a folder we cannot open cannot be flushed
    ::fsync(fd);
    ::close(fd);
}

bool IsHexDigit(char c) {
    // Upper case only, the digits RandomHex writes.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// ".<name>.<8 hex digits>.tmp", as WriteFileAtomically names its temporaries.
bool IsTemporaryName(const std::string& name) {
    const std::string suffix = ".tmp";
    const size_t digits = 8;
    const size_t tail = 1 + digits + suffix.size();  // ".XXXXXXXX.tmp"
    // The shortest match is 15 bytes, such as ".a.0123ABCD.tmp": the leading dot, at least one
    // name byte and the 13-byte tail.
    if (name.size() < 2 + tail || name.front() != '.' || !name.ends_with(suffix))
        return false;
    // For ".a.0123ABCD.tmp" (15 bytes) this is index 2, the dot before the eight digits.
    const size_t dot = name.size() - tail;
    if (name[dot] != '.')
        return false;
    for (size_t i = dot + 1; i < dot + 1 + digits; ++i)
        if (!IsHexDigit(name[i]))
            return false;
    return true;
}

// Each folder is tidied once per run: the first write into it pays for one listing, the rest
// (a run writes one file per appointment) pay nothing.
void TidyOnce(const fs::path& folder) {
    static std::mutex mutex;
    std::set<fs::path>& tidied = program.tidiedFolders;
    try {
        std::error_code error;
        // Absolute and normalised, so "out" and "./out" share one entry; when no absolute path can
        // be made, the folder as given is the key.
        fs::path key = fs::absolute(folder, error).lexically_normal();
        if (error)
            key = folder;
        {
            std::lock_guard lock(mutex);
            // The folder is recorded before tidying, so a tidy that removes nothing or fails is
            // not repeated this run; the mutex guards only the set.
            if (!tidied.insert(key).second)
                return;
        }
        // Only files untouched for kStaleTemporaryAge go, so a write under way in another copy of
        // the program keeps its temporary.
        RemoveStaleTemporaries(folder, fs::file_time_type::clock::now() - kStaleTemporaryAge);
    } catch (const std::exception&) {
        // Out of memory: the write itself matters more than tidying.
    }
}

}  // namespace

int RemoveStaleTemporaries(const fs::path& folder, fs::file_time_type olderThan) {
    int removed = 0;
    try {
        std::error_code error;
        // The error_code forms end the walk quietly when the folder cannot be listed or the next
        // entry cannot be read.
        fs::directory_iterator entries(folder, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::directory_entry& entry = *entries;
            std::error_code ignored;
            // symlink_status rather than status: a link bearing a temporary's name is never
            // followed or removed, only regular files are.
            if (!IsTemporaryName(entry.path().filename().string()) ||
                entry.symlink_status(ignored).type() != fs::file_type::regular)
                continue;
            fs::file_time_type modified = entry.last_write_time(ignored);
            // A file whose time cannot be read is kept, and so is one modified exactly at the
            // cut-off.
            if (ignored || modified >= olderThan)
                continue;
            if (fs::remove(entry.path(), ignored))
                ++removed;
        }
    } catch (const std::exception&) {
        // Out of memory while listing a folder: what was removed so far stays removed.
    }
    return removed;
}

int32_t NumberOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            // ENOTDIR, a file standing where a folder is expected, counts as a missing path too.
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPermissionDenied;
        default:
            return kPathFileAccess;
    }
}

std::string RandomHex(int digits) {
    // Seeded once per run; eight digits give 16^8, about 4.3 billion, names.
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> hex(0, 15);
    std::string text;
    for (int i = 0; i < digits; ++i)
        text += "0123456789ABCDEF"[hex(generator)];
    return text;
}

void WriteFileAtomically(const fs::path& target, const std::string& bytes) {
    // A bare file name gets ".", so the temporary lies beside the target and the rename stays
    // within one file system.
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    TidyOnce(folder);
    fs::path temporary = folder / ("." + target.filename().string() + "." + RandomHex(8) + ".tmp");
    // O_EXCL makes a name collision fail instead of sharing another writer's temporary; the 0644
    // mode is further narrowed by the umask.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        ThrowIo(NumberOfErrno(errno), "Cannot create", target);
    // Write and flush failures arrive as Failure from ThrowIo; the descriptor is closed and the
    // half-written temporary unlinked before the failure is rethrown.
    try {
        KeepPermissions(fd, target);
        WriteAll(fd, bytes, target);
        if (::fsync(fd) != 0)
            ThrowIo(kPathFileAccess, "Cannot flush", target);
    } catch (const Failure&) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    // rename replaces the target in one step, so readers find the whole old file or the whole new
    // one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // unlink may change errno, and ThrowIo reads errno for its message, so the rename's error
        // is saved and put back.
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        ThrowIo(NumberOfErrno(errno), "Cannot replace", target);
    }
    SyncFolder(folder);
}

}  // namespace rt
