// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/runtime/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder of its own below the system's temporary directory, gone with the test.
class TemporaryFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "namedays-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    // Permissions are given back first, because a test may leave the folder unreadable and
    // remove_all must be able to list it.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    // A file last written `age` ago.
    fs::path Plant(const std::string& name, fs::file_time_type::duration age) {
        fs::path path = folder / name;
        std::ofstream(path) << "partial";
        // Setting the write time back makes the file appear as old as `age`, which is the age the
        // removal judges by.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    }
    // Only the folder's direct entries, by file name.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder;
};

// A file counts as a leftover temporary only when it is hidden, carries a target name, then
// exactly eight upper-case hex digits, then ends in .tmp, and was written before the cutoff. The
// 11-minute file goes while the 1-minute one stays, so kStaleTemporaryAge lies between the two.
TEST_F(TemporaryFiles, OnlyOldFilesNamedLikeOurTemporariesAreRemoved) {
    struct Case {
        const char* name;
        fs::file_time_type::duration age;
        bool removed;
    };
    const Case cases[] = {
        {".Sverige.txt.0A1B2C3D.tmp", 1h, true},
        {".6f1c-44e0.ics.FFFFFFFF.tmp", 24h, true},
        {".Norge.txt.01234567.tmp", 11min, true},
        {".Danmark.txt.89ABCDEF.tmp", 1min, false},  // a write that may still be going on
        {".Polska.txt.0a1b2c3d.tmp", 1h, false},     // lower-case digits: not ours
        {".Polska.txt.0A1B2C3.tmp", 1h, false},      // seven digits
        {".Polska.txt.0A1B2C3G.tmp", 1h, false},     // no hex digit
        {"Polska.txt.0A1B2C3D.tmp", 1h, false},      // not hidden
        {".Polska.txt.0A1B2C3D.tmp~", 1h, false},    // an editor's backup
        {"..0A1B2C3D.tmp", 1h, false},               // no target name
        {"rad1A2B3.tmp", 1h, false},                 // the file-system object's names
        {"Sverige.txt", 1h, false},
    };
    for (const Case& c : cases)
        Plant(c.name, c.age);
    // A directory with a matching name must survive, since only files are removed.
    fs::create_directory(folder / ".folder.txt.0A1B2C3D.tmp");
    fs::last_write_time(folder / ".folder.txt.0A1B2C3D.tmp", fs::file_time_type::clock::now() - 1h);

    // Anything last written before now minus kStaleTemporaryAge is old enough to remove.
    int removed = rt::RemoveStaleTemporaries(
        folder, fs::file_time_type::clock::now() - rt::kStaleTemporaryAge);

    std::set<std::string> left = Names();
    int expected = 0;
    for (const Case& c : cases) {
        // A name missing from the folder afterwards means it was removed.
        EXPECT_EQ(!left.contains(c.name), c.removed) << c.name;
        expected += c.removed;
    }
    // The returned count matches the files actually removed.
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(left.contains(".folder.txt.0A1B2C3D.tmp"));
}

// The first atomic write into a folder removes its stale temporary but keeps the fresh one. A
// second write into the same folder does not list it again, so a stale file planted in between
// survives.
TEST_F(TemporaryFiles, TheFirstWriteIntoAFolderTidiesItAndLaterOnesLeaveItAlone) {
    Plant(".a.ics.0000AAAA.tmp", 2h);
    Plant(".b.ics.0000BBBB.tmp", 1min);
    rt::WriteFileAtomically(folder / "a.ics", "first");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.ics", ".b.ics.0000BBBB.tmp"}));

    // Listing a calendar folder once per appointment would make a long run slow.
    Plant(".c.ics.0000CCCC.tmp", 2h);
    rt::WriteFileAtomically(folder / "c.ics", "second");
    EXPECT_TRUE(Names().contains(".c.ics.0000CCCC.tmp"));
}

TEST_F(TemporaryFiles, AFolderThatCannotBeListedStillTakesTheWrite) {
    // The test needs a folder its own process cannot list, which root always can.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists every folder, whatever its permissions";
    Plant(".a.ics.0000AAAA.tmp", 2h);
    // Write and search permission without read: files can still be created in the folder, but it
    // cannot be listed.
    fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
    EXPECT_NO_THROW(rt::WriteFileAtomically(folder / "a.ics", "content"));
    fs::permissions(folder, fs::perms::owner_all);
    // The write arrived, and the stale temporary stays because the folder could not be tidied.
    EXPECT_EQ(Names(), (std::set<std::string>{"a.ics", ".a.ics.0000AAAA.tmp"}));
}

}  // namespace
