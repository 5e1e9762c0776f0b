// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeDesktop.h"

#include <unistd.h>
#include <atomic>

#include "platform/runtime/Failure.h"

namespace desktop::testing {

// Every message is recorded and onShow runs before an answer is picked. An OK-only box always gets
// OK and uses up no scripted answer; other boxes take the next queued answer, or unscriptedAnswer
// once the queue is empty.
Answer ScriptedMessages::Show(const Message& message) {
    shown.push_back(message);
    if (onShow)
        onShow(message);
    if (message.buttons == Buttons::OK)
        return Answer::OK;
    if (answers.empty())
        return unscriptedAnswer;
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

// A title in missingTitles throws kInvalidCall and is not recorded as raised.
void RecordingWindows::BringToFront(const std::string& title) {
    if (missingTitles.contains(title))
        throw rt::Failure(rt::kInvalidCall, "No window titled \"" + title + "\"");
    raised.push_back(title);
}

void RecordingWindows::ProcessEvents() {
    ++eventRounds;
    if (onProcessEvents)
        onProcessEvents();
}

// With failing set, both Start and Open throw kFileNotFound and record nothing.
void RecordingLauncher::Start(const std::string& program,
                              const std::vector<std::string>& arguments) {
    if (failing)
        throw rt::Failure(rt::kFileNotFound, "Cannot start " + program);
    started.emplace_back(program, arguments);
}

void RecordingLauncher::Open(const std::string& target) {
    if (failing)
        throw rt::Failure(rt::kFileNotFound, "No program opens " + target);
    opened.push_back(target);
}

// Noon of the given day in system-clock time, so the default is 2005-06-15 12:00.
FixedClock::FixedClock(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    now = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
          hours{12};
}

// The process id plus a counter shared by all instances keeps roots apart across parallel test
// processes and across tests in one process; anything left under the same name from an earlier run
// is removed first.
TempPaths::TempPaths() {
    static std::atomic<int> counter{0};
    root = std::filesystem::temp_directory_path() /
           ("namedays-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    program = root / "program";
    temp = root / "temp";
    store = root / "store";
    std::filesystem::create_directories(program);
    std::filesystem::create_directories(temp);
}

TempPaths::~TempPaths() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

// Depth-first, parents before their children; the first node with the id wins.
const FolderNode* FindNode(const std::vector<FolderNode>& tree, const std::string& id) {
    for (const FolderNode& node : tree) {
        if (node.id == id)
            return &node;
        if (const FolderNode* found = FindNode(node.children, id))
            return found;
    }
    return nullptr;
}

// Records title, tree and proposed name; the scripted path becomes the choice. If newName is set
// and the request can create, the new folder's id replaces it and its tree is recorded; a refusal
// keeps the scripted path. The choice is looked up in the last tree recorded, and one not found or
// not choosable gives nullopt.
std::optional<std::string> ScriptedChooser::Choose(const FolderRequest& request) {
    titles.push_back(request.title);
    trees.push_back(request.tree);
    proposedNames.push_back(request.create ? request.newName : "");
    std::optional<std::string> choice;
    if (answer)
        choice = answer->string();
    if (newName && request.create) {
        try {
            NewFolder made = request.create(*newName, selected);
            trees.push_back(made.tree);
            choice = made.id;
        } catch (const rt::Failure& failure) {
            refusals.push_back(failure.Description());
        }
    }
    const FolderNode* node = choice ? FindNode(trees.back(), *choice) : nullptr;
    if (!node || !node->choosable)
        return std::nullopt;
    return choice;
}

// Recorded before throwing, so a test can read the status even though Exit never returns.
void ThrowingExit::Exit(int status) {
    statuses.push_back(status);
    throw rt::ProgramEnd{status};
}

FakeDesktop::FakeDesktop()
    : messages(std::make_shared<ScriptedMessages>()),
      windows(std::make_shared<RecordingWindows>()),
      launcher(std::make_shared<RecordingLauncher>()),
      clock(std::make_shared<FixedClock>()),
      paths(std::make_shared<TempPaths>()),
      exit(std::make_shared<ThrowingExit>()),
      random(std::make_shared<FixedRandom>()),
      chooser(std::make_shared<ScriptedChooser>()) {}

// The platform receives the same shared pointers the test holds, so the test reads through them
// whatever the program asked for.
void FakeDesktop::Install() {
    desktop::Install(Platform{messages, windows, launcher, clock, paths, exit, random, chooser});
}

}  // namespace desktop::testing
