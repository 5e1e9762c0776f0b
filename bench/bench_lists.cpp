// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up reads every list file of the program folder; this measures that scan over the
// shipped lists plus one list of 999 entries (the grid's limit).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Components.h"
#include "lists/cAppFiles.h"
#include "outlook/modGlobals.h"
#include "platform/automation/Registry.h"
#include "tests/support/FakeDesktop.h"

namespace {

// Copies each .txt file of the source tree's data/lists into the program folder, then writes 999
// lines of month.day, tab, name, tab, year and CRLF; for i = 13 that is "2.14\tPerson number
// 13\t1913". copy_file fails on a name that already exists, so the folder must start without these
// files.
void FillProgramFolder(const std::filesystem::path& program) {
    const std::filesystem::path lists = std::filesystem::path(NAMEDAYS_SOURCE_DIR) / "data/lists";
    for (const auto& entry : std::filesystem::directory_iterator(lists))
        if (entry.path().extension() == ".txt")
            std::filesystem::copy_file(entry.path(), program / entry.path().filename());
    std::ofstream big(program / "Long list.txt", std::ios::binary);
    for (int i = 0; i < 999; ++i)
        big << (i % 12 + 1) << '.' << (i % 28 + 1) << "\tPerson number " << i << '\t'
            << 1900 + i % 100 << "\r\n";
}

// Resets program state and the object registry so nothing from before carries over, then fills the
// fake desktop's program folder once; every iteration scans the same files.
void BM_CheckFiles(benchmark::State& state) {
    modGlobals::ResetProgramState();
    automation::Objects().Clear();
    components::RegisterProductComponents(automation::Objects());
    desktop::testing::FakeDesktop fake;
    fake.Install();
    FillProgramFolder(fake.paths->program);

    int64_t entries = 0;
    for (auto _ : state) {
        cAppFiles files;
        files.CheckFiles();
        // Reset on each pass so the counter after the loop holds one scan's total, not a sum over
        // iterations.
        entries = 0;
        for (const auto& [name, list] : *files.Dic)
            entries += list->Dic->Count();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    // Leaves the program state reset once the benchmark ends.
    modGlobals::ResetProgramState();
}
BENCHMARK(BM_CheckFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
