// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/FolderDialog.h"
#include "platform/desktop/QtText.h"
#include "platform/runtime/Failure.h"

namespace desktop {

namespace {

class QtMessageBoxes : public MessageBoxes {
  public:
    // The box is a parentless QMessageBox on the stack, shown modally by exec.
    Answer Show(const Message& message) override {
        QMessageBox box;
        box.setWindowTitle(Q(message.title));
        box.setText(Q(message.text));
        box.setIcon(IconOf(message.icon));
        if (message.buttons == Buttons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // A defaultButton of 1 makes No the default; any other value makes Yes the default.
            box.setDefaultButton(message.defaultButton == 1 ? QMessageBox::No : QMessageBox::Yes);
            // Escape answers No.
            box.setEscapeButton(QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        int result = box.exec();
        // With a single OK button the result is not read, so the answer is always OK.
        if (message.buttons == Buttons::OK)
            return Answer::OK;
        // Any result other than Yes reads as No.
        return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }

  private:
    static QMessageBox::Icon IconOf(Icon icon) {
        switch (icon) {
            case Icon::Critical:
                return QMessageBox::Critical;
            case Icon::Information:
                return QMessageBox::Information;
            default:
                return QMessageBox::NoIcon;
        }
    }
};

class QtWindows : public Windows {
  public:
    void BringToFront(const std::string& title) override {
        // The first top-level window whose title matches exactly is raised and activated, and the
        // search stops there.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isWindow() && widget->windowTitle() == Q(title)) {
                widget->raise();
                widget->activateWindow();
                return;
            }
        }
        throw rt::Failure(rt::kInvalidCall, "No window titled \"" + title + "\"");
    }
    void ProcessEvents() override { QCoreApplication::processEvents(); }
    // Override cursors stack. Clearing pops every one, so a single false undoes any number of true
    // calls, including ones pushed elsewhere.
    void SetBusyCursor(bool busy) override {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    }
};

class QtLauncher : public Launcher {
  public:
    void Start(const std::string& program, const std::vector<std::string>& arguments) override {
        // Each argument reaches the program as given, with no quoting. startDetached does not
        // wait; it only reports whether the program started.
        QStringList list;
        for (const auto& argument : arguments)
            list << Q(argument);
        if (!QProcess::startDetached(Q(program), list))
            throw rt::Failure(rt::kFileNotFound, "Cannot start " + program);
    }
    void Open(const std::string& target) override {
        // fromUserInput turns a local path into a file URL and a bare host such as "example.org"
        // into a web address before the desktop picks the handler.
        QUrl url = QUrl::fromUserInput(Q(target));
        if (!QDesktopServices::openUrl(url))
            throw rt::Failure(rt::kFileNotFound, "No program opens " + target);
    }
    // Asks xdg-mime, which reads the same settings as xdg-email and xdg-open.
    bool HandlesScheme(const std::string& scheme) override {
        QProcess query;
        // For example, "mailto" asks for the default handler of x-scheme-handler/mailto.
        query.start("xdg-mime", {"query", "default", "x-scheme-handler/" + Q(scheme)});
        if (!query.waitForStarted(kQueryMilliseconds))
            return false;  // no xdg-utils: xdg-email is missing too
        if (!query.waitForFinished(kQueryMilliseconds)) {
            // The process is killed, then waited for, so it is reaped before query is destroyed.
            query.kill();
            query.waitForFinished();
            return true;  // no answer in time: let the handler try
        }
        // The answer is yes only on a normal exit with code 0 and some non-blank output.
        return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
               !query.readAllStandardOutput().trimmed().isEmpty();
    }

  private:
    // The limit applies to starting and to finishing separately, so a query can take up to about
    // ten seconds.
    static constexpr int kQueryMilliseconds = 5000;
};

class SystemClock : public Clock {
  public:
    std::chrono::system_clock::time_point Now() override {
        return std::chrono::system_clock::now();
    }
};

class SystemPaths : public Paths {
  public:
    std::filesystem::path ProgramFolder() override {
        // The /proc answer comes first. Qt's application folder is used only when that is empty,
        // and it needs a QCoreApplication to exist.
        auto folder = ExecutableFolder();
        if (!folder.empty())
            return folder;
        return QCoreApplication::applicationDirPath().toStdString();
    }
    // This throws std::filesystem::filesystem_error when no temporary folder can be found.
    std::filesystem::path TempFolder() override { return std::filesystem::temp_directory_path(); }
    // This passes on the kPathNotFound failure when neither variable is set.
    std::filesystem::path StoreRoot() override { return StoreRootFromEnvironment(); }
};

// One generator for the whole process, on its default (fixed) seed, as the classic
// runtime's sequence is until someone seeds it.
class ProcessRandom : public Random {
  public:
    double Next() override { return distribution_(generator_); }

  private:
    // The generator is default-constructed, so the same sequence comes in every run; the
    // distribution maps it onto [0, 1).
    std::mt19937 generator_;
    std::uniform_real_distribution<double> distribution_{0.0, 1.0};
};

class ImmediateExit : public ProcessExit {
  public:
    [[noreturn]] void Exit(int status) override {
        // _Exit runs no atexit handlers or static destructors and need not flush stdio, so
        // buffered C output is flushed first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
};

}  // namespace

Platform ProductPlatform() {
    // The services are listed in the order of Platform's fields, as aggregate initialization
    // requires.
    return Platform{std::make_shared<QtMessageBoxes>(), std::make_shared<QtWindows>(),
                    std::make_shared<QtLauncher>(),     std::make_shared<SystemClock>(),
                    std::make_shared<SystemPaths>(),    std::make_shared<ImmediateExit>(),
                    std::make_shared<ProcessRandom>(),  MakeFolderDialog()};
}

}  // namespace desktop
