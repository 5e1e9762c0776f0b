// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/desktop/Desktop.h"

namespace {

namespace fs = std::filesystem;

// The desktop's settings in a home of the test's own: the xdg tools the launcher asks read
// nothing of the user's, and the variables are as before when the test ends.
class PrivateDesktop : public ::testing::Test {
  protected:
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the folder it made.
    // The ASSERT ends SetUp on failure before any variable is changed. Each Set records the
    // variable's earlier value before overwriting it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "namedays-xdg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Set("HOME", root / "home");
        Set("XDG_CONFIG_HOME", root / "home/.config");
        Set("XDG_CONFIG_DIRS", root / "etc/xdg");
        Set("XDG_DATA_HOME", root / "home/.local/share");
        Set("XDG_DATA_DIRS", root / "usr/share");
        Set("XDG_CURRENT_DESKTOP", "X-Generic");
        // Every folder named by the variables exists, and the test below needs
        // usr/share/applications to be there, or its ofstream could not open the .desktop file.
        for (const char* folder : {"home/.config", "etc/xdg", "home/.local/share/applications",
                                   "usr/share/applications"})
            fs::create_directories(root / folder);
    }
    // Each saved variable is put back as it was before SetUp, by setenv with its old text or by
    // unsetenv if it had none.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // The error_code form keeps a failing removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // emplace keeps the first value saved for a name, so setting one variable twice still restores
    // the value from before the test.
    void Set(const std::string& name, const fs::path& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    fs::path root;
    std::map<std::string, std::optional<std::string>> saved;
};

// With no .desktop files in the private data folders, nothing handles mailto. After a file that
// declares x-scheme-handler/mailto is added, the same launcher object answers yes, while an
// unknown scheme is still refused.
TEST_F(PrivateDesktop, AMailSchemeIsHandledOnlyWhenTheDesktopNamesAProgramForIt) {
    auto launcher = desktop::ProductPlatform().launcher;
    EXPECT_FALSE(launcher->HandlesScheme("mailto"));

    // The temporary ofstream is destroyed at the end of this statement, which writes and closes
    // the file before HandlesScheme looks for it.
    std::ofstream(root / "usr/share/applications/mailer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Mailer\nExec=true %u\n"
           "MimeType=x-scheme-handler/mailto;\n";
    EXPECT_TRUE(launcher->HandlesScheme("mailto"));
    EXPECT_FALSE(launcher->HandlesScheme("x-namedays-none"));
}

}  // namespace
