// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/desktopcal/Service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lists/cApp.h"
#include "outlook/CalendarApplication.h"
#include "outlook/desktopcal/ServiceSource.h"
#include "outlook/modOutlookCode.h"
#include "outlook/pimstore/StoreSource.h"
#include "tests/support/CalDavServer.h"
#include "tests/support/PrivateSession.h"
#include "tests/support/ProgramTest.h"

// An online calendar of the desktop's service, as the desktop's online accounts register
// one, on a CalDAV server of the test's own behind a proxy that can be slow or refuse.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::CalDavServer;
using testsupport::EndStatus;
using testsupport::PrivateSession;

constexpr const char* kWork = "work";
constexpr const char* kWorkName = "Work";

cApp Line(const std::string& line) {
    cApp entry;
    entry.FromString(line);
    return entry;
}

std::string DayLine(int i) {
    return std::to_string(i % 12 + 1) + "." + std::to_string(i % 28 + 1) + "\tName " +
           std::to_string(i) + "\t";
}

// The longest time the thread's main context went without handling a queued call while
// `during` ran: what the window would have shown as a freeze.
std::chrono::milliseconds LongestPause(const std::function<void()>& during) {
    struct Watch {
        Clock::time_point last = Clock::now();
        Clock::duration longest{};
    } watch;
    guint tick = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            auto now = Clock::now();
            w->longest = std::max(w->longest, now - w->last);
            w->last = now;
            return G_SOURCE_CONTINUE;
        },
        &watch);
    watch.last = Clock::now();
    during();
    watch.longest = std::max(watch.longest, Clock::now() - watch.last);
    g_source_remove(tick);
    return std::chrono::duration_cast<std::chrono::milliseconds>(watch.longest);
}

class CalDavCalendar : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        char pattern[] = "/tmp/namedays-caldav-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        serverRoot = pattern;
        server = std::make_unique<CalDavServer>(serverRoot);
        session = std::make_unique<PrivateSession>(
            PrivateSession::Services::Running,
            std::vector<PrivateSession::SourceFile>{{kWork, server->SourceText(kWorkName)}});
        service = desktopcal::FindService(10s);
        ASSERT_NE(service, nullptr);
        app = pimstore::OpenStore(store, {service});
        modOutlookCode::objCalendar = app->FolderFor(kWork);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        app.reset();
        service.reset();
        session.reset();
        server.reset();
        std::error_code ignored;
        fs::remove_all(serverRoot, ignored);
    }

    // The report's text when the entry's write ended the program, else empty.
    std::string ReportOf(cApp entry) {
        desktop.messages->shown.clear();
        desktop.messages->answers = {desktop::Answer::No};
        int16_t year = 2006;
        std::optional<int> status = EndStatus([&] { entry.ToOutlook(year); });
        if (!status || desktop.messages->shown.empty())
            return "";
        return desktop.messages->shown.back().text;
    }
    // Writes entries that must go through; a report is a failure of the test. The end of
    // the program after an earlier report has let go of the target calendar.
    void Write(int count) {
        modOutlookCode::objCalendar = app->FolderFor(kWork);
        int16_t year = 2006;
        desktop.messages->shown.clear();
        desktop.messages->answers = {desktop::Answer::No};
        std::optional<int> status = EndStatus([&] {
            for (int i = 0; i < count; ++i)
                Line(DayLine(i)).ToOutlook(year);
        });
        EXPECT_FALSE(status) << (desktop.messages->shown.empty()
                                     ? std::string("no report")
                                     : desktop.messages->shown.back().text);
    }

    fs::path serverRoot;
    std::unique_ptr<CalDavServer> server;
    std::unique_ptr<PrivateSession> session;
    std::shared_ptr<desktopcal::ServiceSource> service;
    std::shared_ptr<outlook::CalendarApplication> app;
};

TEST_F(CalDavCalendar, ARunLandsOnTheServerOnceEach) {
    constexpr int kCount = 40;
    Write(kCount);
    EXPECT_TRUE(desktop.messages->shown.empty());
    std::vector<std::string> stored = server->Stored();
    ASSERT_EQ(stored.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i) {
        std::string summary = "SUMMARY:Name " + std::to_string(i) + "\r\n";
        int found = 0;
        for (const auto& event : stored)
            found += event.find(summary) != std::string::npos;
        EXPECT_EQ(found, 1) << summary;
    }
    EXPECT_NE(stored[0].find("CATEGORIES:Name Days"), std::string::npos) << stored[0];
    EXPECT_NE(stored[0].find("DTSTART;VALUE=DATE:2006"), std::string::npos) << stored[0];
}

// A server that stops answering holds up neither the program's events nor the run beyond
// the limit; the report names the calendar and its server, not the desktop's service.
TEST_F(CalDavCalendar, AServerThatHangsIsReportedWithinTheLimit) {
    service->GetService()->SetWriteLimit(1s);
    Write(2);
    server->Control(R"({"after": 0, "hang": true})");
    std::string report;
    auto started = Clock::now();
    auto pause = LongestPause([&] { report = ReportOf(Line("5.5\tHung\t")); });
    auto took = Clock::now() - started;
    EXPECT_NE(report.find("The server of the calendar \"Work\" did not answer in time"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("may have been written"), std::string::npos) << report;
    EXPECT_EQ(report.find("#" + std::to_string(desktopcal::kServiceGone)), std::string::npos)
        << report;
    EXPECT_LT(took, 1s + desktopcal::kAnswerLimit);
    EXPECT_LT(pause, 200ms);
    EXPECT_EQ(server->Stored().size(), 2u);
}

// A server that refuses after some writes: the report comes at once, in the server's words,
// and so does the next write's, though the service would wait for a password.
struct Refusal {
    int status;
    const char* words;
};

class CalDavRefusal : public CalDavCalendar, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CalDavRefusal, IsReportedAtOnceInTheServersWords) {
    Write(2);
    server->Control(R"({"after": 0, "status": )" + std::to_string(GetParam().status) + "}");
    for (const char* entry : {"6.6\tRefused\t", "6.7\tAgain\t"}) {
        SCOPED_TRACE(entry);
        modOutlookCode::objCalendar = app->FolderFor(kWork);
        auto started = Clock::now();
        std::string report = ReportOf(Line(entry));
        auto took = Clock::now() - started;
        EXPECT_NE(report.find("The server of the calendar \"Work\""), std::string::npos) << report;
        EXPECT_NE(report.find(GetParam().words), std::string::npos) << report;
        EXPECT_EQ(report.find("#" + std::to_string(desktopcal::kServiceGone)), std::string::npos)
            << report;
        EXPECT_LT(took, 5s);
    }
    EXPECT_EQ(server->Stored().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CalDavRefusal,
                         ::testing::Values(Refusal{401, "Unauthorized"}, Refusal{403, "Forbidden"},
                                           Refusal{507, "Insufficient Storage"}),
                         [](const auto& param) { return std::to_string(param.param.status); });

}  // namespace
