// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A CalDAV server of the test's own on loopback (Radicale), with one calendar, and a proxy
// in front of it that can be told to be slow, to hang, or to refuse (tests/support/
// caldav_proxy.py). Everything lives under `root`; Stop() (or the destructor) ends both
// processes by PID.
class CalDavServer {
  public:
    explicit CalDavServer(std::filesystem::path root);
    ~CalDavServer();
    CalDavServer(const CalDavServer&) = delete;
    CalDavServer& operator=(const CalDavServer&) = delete;

    void Stop();
    // Takes the calendar off the network (nothing listens on its port) and back.
    void GoDown();
    void ComeBack();

    // The registry's key file of the calendar as the desktop's online accounts write one.
    std::string SourceText(const std::string& displayName) const;
    // What the proxy does from now on; see caldav_proxy.py.
    void Control(const std::string& json);
    // The events the server holds, as iCalendar texts.
    std::vector<std::string> Stored() const;

    int ProxyPort() const { return proxyPort_; }
    pid_t ServerPid() const { return serverPid_; }
    pid_t ProxyPid() const { return proxyPid_; }

  private:
    std::filesystem::path CalendarFolder() const;

    std::filesystem::path root_;
    int serverPort_ = 0;
    int proxyPort_ = 0;
    pid_t serverPid_ = 0;
    pid_t proxyPid_ = 0;
};

}  // namespace testsupport
