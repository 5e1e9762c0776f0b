// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/PrivateSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PrivateSession;

// Gives the variable's value, or the marker "<unset>" when getenv returns null, so a check can
// tell an unset variable apart from one set to an empty string.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "<unset>";
}

// Where a process's descriptor points.
std::string Target(pid_t pid, int fd) {
    // The error_code overload of read_symlink does not throw; for a process or descriptor that is
    // gone it gives an empty path, so Target returns "" and the checks that use it fail instead of
    // throwing.
    std::error_code error;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), error)
        .string();
}

TEST(PrivateSession, EndsEveryProcessItStartedOrFoundOnItsBus) {
    // The same checks run once with services already running and once with them started on demand;
    // SCOPED_TRACE names the mode in any failure.
    for (auto services : {PrivateSession::Services::Running, PrivateSession::Services::OnDemand}) {
        SCOPED_TRACE(services == PrivateSession::Services::Running ? "running" : "on demand");
        // Declared outside the inner block so the pids are still at hand after the session's
        // destructor has run, for the final liveness check.
        std::vector<pid_t> seen;
        {
            PrivateSession session(services);
            // On demand, asking for the owner of a name is not enough to start it; a call is.
            if (services == PrivateSession::Services::OnDemand) {
                // std::system gives 0 only when dbus-send exits with 0, that is when the ping got
                // a reply and so the service was started.
                ASSERT_EQ(std::system("dbus-send --session --print-reply --dest="
                                      "org.gnome.evolution.dataserver.Sources5 / "
                                      "org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1"),
                          0);
            }
            pid_t registry = session.OwnerOf(PrivateSession::kRegistryName);
            ASSERT_GT(registry, 0);
            seen = session.Processes();
            EXPECT_NE(std::find(seen.begin(), seen.end(), registry), seen.end());
            // The test's own process must not be listed among the session's processes, or stopping
            // the session would end the test.
            EXPECT_EQ(std::find(seen.begin(), seen.end(), getpid()), seen.end());
            // The bus daemon's pid joins the list so it gets the same descriptor checks and must
            // also be ended.
            seen.push_back(session.BusPid());
            for (pid_t pid : seen) {
                EXPECT_TRUE(PrivateSession::IsAlive(pid)) << pid;
                // Each process must read from /dev/null and write its stdout and stderr into files
                // under the session's root.
                EXPECT_EQ(Target(pid, 0), "/dev/null") << pid;
                EXPECT_TRUE(Target(pid, 1).starts_with(session.Root().string())) << pid;
                EXPECT_TRUE(Target(pid, 2).starts_with(session.Root().string())) << pid;
            }
            // Stop is called while the session object still exists, so Ended and the removal of
            // the root can be checked before the destructor runs.
            session.Stop();
            std::vector<pid_t> ended = session.Ended();
            for (pid_t pid : seen)
                EXPECT_NE(std::find(ended.begin(), ended.end(), pid), ended.end()) << pid;
            EXPECT_FALSE(fs::exists(session.Root()));
        }
        // Checked after the block closes: no pid seen, bus daemon included, may outlive the
        // session.
        for (pid_t pid : seen)
            EXPECT_FALSE(PrivateSession::IsAlive(pid)) << pid;
    }
}

TEST(PrivateSession, PointsTheEnvironmentAtItselfAndPutsItBack) {
    // HOME gets a known value and XDG_CONFIG_HOME is unset, so the test can check that both
    // states, set and unset, come back after the session ends.
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_CONFIG_HOME");
    {
        PrivateSession session(PrivateSession::Services::None);
        EXPECT_EQ(Env("HOME"), session.Home().string());
        EXPECT_EQ(Env("XDG_CONFIG_HOME"), (session.Home() / ".config").string());
        EXPECT_EQ(Env("GSETTINGS_BACKEND"), "memory");
        EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), session.Address());
        EXPECT_TRUE(session.Address().find(session.Root().string()) != std::string::npos);
        // With Services::None nothing owns the registry name, and OwnerOf reports that as 0.
        EXPECT_EQ(session.OwnerOf(PrivateSession::kRegistryName), 0);
    }
    EXPECT_EQ(Env("HOME"), "/home/someone");
    EXPECT_EQ(Env("XDG_CONFIG_HOME"), "<unset>");
}

TEST(PrivateSession, KillEndsTheOwnerOfANameAtOnce) {
    PrivateSession session;
    pid_t factory = session.OwnerOf(PrivateSession::kCalendarName);
    ASSERT_GT(factory, 0);
    // Checked straight after Kill, with no waiting: Kill must have ended the owner before
    // returning, and only that owner, since the registry keeps running.
    session.Kill(PrivateSession::kCalendarName);
    EXPECT_FALSE(PrivateSession::IsAlive(factory));
    EXPECT_EQ(session.OwnerOf(PrivateSession::kCalendarName), 0);
    EXPECT_GT(session.OwnerOf(PrivateSession::kRegistryName), 0);
}

}  // namespace
