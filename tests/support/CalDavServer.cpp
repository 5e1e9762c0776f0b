// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/CalDavServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

// Passed to posix_spawn, so the server and proxy inherit the test's environment.
extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// These names build both the collection folder below root/collections/collection-root and the
// resource path that SourceText hands to clients.
constexpr const char* kUser = "test";
constexpr const char* kCalendar = "calendar";

void WriteText(const fs::path& file, const std::string& text) {
    fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, file);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A port nobody listens on now.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("no free port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

// A successful connect on loopback means something is listening; the socket is closed either way.
bool Listens(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

// Output into a log, no descriptor of ours; told to end should the test die.
pid_t Spawn(const std::vector<std::string>& argv, const fs::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<std::string> command{"/usr/bin/setpriv", "--pdeathsig", "TERM", "--"};
    command.insert(command.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (const auto& arg : command)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return pid;
}

// Polls every 10 ms for up to 1000 rounds, about 10 seconds, and stops early once the child has
// exited. Either failure throws with the log's text, so the cause shows in the test output.
void WaitForPort(int port, pid_t pid, const fs::path& log) {
    for (int i = 0; i < 1000; ++i) {
        if (Listens(port))
            return;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(10ms);
    }
    throw std::runtime_error("did not come up: " + ReadText(log));
}

// Waits for the child so it leaves no zombie; resetting pid to 0 makes later calls, such as Stop
// after GoDown, do nothing.
void End(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGCONT);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
}

}  // namespace

// Order matters: calendar folder and properties, a port and the config, an empty control file,
// then the server, and the proxy last because it needs the server listening. If a later step
// throws, Stop ends whatever already started, since no destructor runs for a constructor that
// throws.
CalDavServer::CalDavServer(fs::path root) : root_(std::move(root)) {
    fs::create_directories(CalendarFolder());
    WriteText(CalendarFolder() / ".Radicale.props",
              R"({"tag": "VCALENDAR", "D:displayname": "Work", )"
              R"("C:supported-calendar-component-set": "VEVENT"})");
    serverPort_ = FreePort();
    // Anyone may read and write everything: the server is the test's own, on loopback.
    WriteText(root_ / "rights", "[all]\nuser: .*\ncollection: .*\npermissions: RrWw\n");
    WriteText(root_ / "radicale.conf",
              "[server]\nhosts = 127.0.0.1:" + std::to_string(serverPort_) +
                  "\n[auth]\ntype = none\n[rights]\ntype = from_file\nfile = " +
                  (root_ / "rights").string() + "\n[storage]\nfilesystem_folder = " +
                  (root_ / "collections").string() + "\n[logging]\nlevel = warning\n");
    // An empty JSON object is written before any proxy starts, so the control file always exists.
    Control("{}");
    try {
        serverPid_ = Spawn(
            {"/usr/bin/python3", "-m", "radicale", "--config", (root_ / "radicale.conf").string()},
            root_ / "radicale.log");
        WaitForPort(serverPort_, serverPid_, root_ / "radicale.log");
        // Chosen only after the server listens, so FreePort cannot hand back the server's own
        // port.
        proxyPort_ = FreePort();
        ComeBack();
    } catch (...) {
        Stop();
        throw;
    }
}

CalDavServer::~CalDavServer() {
    Stop();
}

void CalDavServer::Stop() {
    End(proxyPid_);
    End(serverPid_);
}

// Ends only the proxy; the server and its stored events stay, and ComeBack starts a new proxy on
// the same port.
void CalDavServer::GoDown() {
    End(proxyPid_);
}

void CalDavServer::ComeBack() {
    // A proxy is already running: nothing to do.
    if (proxyPid_)
        return;
    proxyPid_ = Spawn({"/usr/bin/python3", NAMEDAYS_SOURCE_DIR "/tests/support/caldav_proxy.py",
                       std::to_string(proxyPort_), std::to_string(serverPort_),
                       (root_ / "control.json").string()},
                      root_ / "proxy.log");
    WaitForPort(proxyPort_, proxyPid_, root_ / "proxy.log");
}

fs::path CalDavServer::CalendarFolder() const {
    return root_ / "collections" / "collection-root" / kUser / kCalendar;
}

// Clients are pointed at the proxy port, not the server's, so GoDown and Control affect what they
// see.
std::string CalDavServer::SourceText(const std::string& displayName) const {
    return "[Data Source]\nDisplayName=" + displayName +
           "\nEnabled=true\nParent=caldav-stub\n\n"
           "[Calendar]\nBackendName=caldav\nColor=#3465a4\nSelected=true\n\n"
           "[WebDAV Backend]\nResourcePath=/" +
           std::string(kUser) + "/" + kCalendar + "/\nDisplayName=" + displayName +
           "\nAvoidIfmatch=false\nCalendarAutoSchedule=false\n\n"
           "[Authentication]\nHost=127.0.0.1\nPort=" +
           std::to_string(proxyPort_) +
           "\nMethod=none\nUser=\n\n"
           "[Security]\nMethod=none\n\n"
           "[Offline]\nStaySynchronized=false\n\n"
           "[Refresh]\nEnabled=true\nIntervalMinutes=30\n";
}

void CalDavServer::Control(const std::string& json) {
    WriteText(root_ / "control.json", json);
}

std::vector<std::string> CalDavServer::Stored() const {
    std::vector<std::string> events;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CalendarFolder(), error))
        if (entry.is_regular_file() && entry.path().extension() == ".ics")
            events.push_back(ReadText(entry.path()));
    return events;
}

}  // namespace testsupport
