// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary entry lines to cApp::FromString, then asks an accepted entry for its day in
// a few years. A line that does not convert ends in the error report, which ends the program
// (rt::ProgramEnd from the exit double), and a day outside the calendar's years fails with
// Invalid procedure call: expected, not findings. Anything else that escapes, a sanitizer
// report, a broken round trip, or an Easter day that is not its Easter plus its days is.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Components.h"
#include "lists/DateField.h"
#include "lists/Easter.h"
#include "lists/cApp.h"
#include "outlook/modGlobals.h"
#include "platform/runtime/Failure.h"
#include "tests/support/FakeDesktop.h"

namespace {

desktop::testing::FakeDesktop& Desktop() {
    static desktop::testing::FakeDesktop* fake = [] {
        auto* d = new desktop::testing::FakeDesktop();
        d->messages->unscriptedAnswer = desktop::Answer::No;
        d->Install();
        components::RegisterProductComponents(automation::Objects());
        return d;
    }();
    return *fake;
}

bool HasLineBreakOrTab(const std::string& text) {
    return text.find_first_of("\t\r\n") != std::string::npos;
}

void CheckRoundTrip(const cApp& entry) {
    if (!entry.Valid || HasLineBreakOrTab(entry.Subject))
        return;
    cApp again;
    again.FromString(entry.ToString());
    if (!again.Valid || again.AppMonth != entry.AppMonth || again.AppDay != entry.AppDay ||
        again.AppEaster != entry.AppEaster || again.Subject != entry.Subject ||
        again.BirthYear != entry.BirthYear)
        std::abort();
}

void CheckDays(const cApp& entry) {
    if (!entry.Valid)
        return;
    for (int16_t year : {int16_t(100), int16_t(2026), int16_t(9999)}) {
        try {
            rt::Date day = entry.DateIn(year);
            if (!entry.AppEaster)
                continue;
            std::chrono::year_month_day easter = entry.AppEaster == lists::kOrthodoxEaster
                                                     ? lists::OrthodoxEaster(year)
                                                     : lists::WesternEaster(year);
            if (rt::ToSysDays(day) - std::chrono::sys_days{easter} !=
                std::chrono::days{entry.AppDay})
                std::abort();
        } catch (const rt::Failure& failure) {
            if (failure.Number() != rt::kInvalidCall)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& desktop = Desktop();
    desktop.messages->shown.clear();
    desktop.exit->statuses.clear();
    std::string line(reinterpret_cast<const char*>(data), size);
    try {
        cApp entry;
        entry.FromString(line);
        CheckRoundTrip(entry);
        CheckDays(entry);
    } catch (const rt::ProgramEnd&) {
        modGlobals::ResetProgramState();
    }
    return 0;
}
