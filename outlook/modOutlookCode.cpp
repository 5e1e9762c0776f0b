// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/modOutlookCode.h"

#include "outlook/modGlobals.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Publisher.h"
#include "platform/runtime/Steps.h"

namespace modOutlookCode {

using outlook::Application;
using rt::Skip;
using rt::SkippedFailure;

namespace {

// Connects to the calendar application through automation and keeps the connection in program-wide
// state. subStartOutlook finds or creates the application, checks its version and makes sure a
// window shows; it ends the program when no usable application results. Each risky step runs under
// Skip with a label, and the message reports the last failure kept. The major version is cached in
// program state, where 0 means not yet read.
int16_t& intOutlookVersion = rt::program.applicationVersion;

const char* const kNeedOutlook = "You need Outlook 2000 or later to run this application.";

void ShowCritical(const std::string& text) {
    desktop::Services().messages->Show(desktop::Message{
        text, publisher::kTitle, desktop::Buttons::OK, desktop::Icon::Critical, 0});
}

// Marking the failure first makes the end report exit status 1.
[[noreturn]] void EndForMissingOutlook() {
    modGlobals::blnFailed = true;
    modGlobals::subEndProgram();
}

void FindApplication(SkippedFailure& last) {
    auto& objects = automation::Objects();
    // Tried in order: a running instance, then a new one by class, then each program id. Each
    // later attempt runs only while objOutlook is still unset.
    Skip(last, 30, [&] {
        objOutlook = automation::As<Application>(objects.GetRunning(outlook::kApplicationClass));
    });
    if (!objOutlook) {
        Skip(last, 40, [&] {
            objOutlook =
                automation::As<Application>(objects.CreateByClass(outlook::kApplicationClass));
        });
    }
    // Program ids are labelled 50, 60, 70 and so on, so the message shows which one failed last.
    int16_t line = 50;
    for (const char* progId : outlook::kApplicationProgIds) {
        if (objOutlook)
            break;
        Skip(last, line,
             [&] { objOutlook = automation::As<Application>(objects.CreateObject(progId)); });
        line += 10;
    }
}

void CheckVersion(SkippedFailure& last) {
    bool tooOld = true;  // a version that cannot be read falls into the old-version branch
    // This does not re-enter subStartOutlook, because objOutlook is already set by now. Versions
    // below 9, or an unreadable version, end the program after the message.
    Skip(last, 100, [&] { tooOld = fncOutlookVersion() < 9; });
    if (tooOld) {
        Skip(last, 110, [&] {
            ShowCritical(std::string(kNeedOutlook) + "\r\n" + std::to_string(fncOutlookVersion()));
        });
        EndForMissingOutlook();
    }
    Skip(last, 120, [&] { objNameSpace = objOutlook->GetNamespace("MAPI"); });
}

void ShowWindow(SkippedFailure& last, int32_t folderType) {
    bool noActive = true;
    Skip(last, 130, [&] { noActive = objOutlook->ActiveExplorer() == nullptr; });
    if (!noActive)
        return;
    // An application with no explorer gets one on the default folder of the requested type, so
    // step 150 has a window to activate; Item(1) is the first explorer.
    Skip(last, 140, [&] {
        auto explorers = rt::Need(objOutlook).Explorers();
        if (rt::Need(explorers).Count() == 0)
            explorers->Add(rt::Need(objNameSpace).GetDefaultFolder(folderType),
                           outlook::olFolderDisplayNormal);
    });
    Skip(last, 150, [&] { rt::Need(rt::Need(objOutlook->Explorers()).Item(1)).Activate(); });
}

}  // namespace

void subStartOutlook(int32_t& lngFolderType) {
    rt::currentActivity = "Attempting to start MS Outlook 2000 or later";
    // Already connected: nothing is checked again.
    if (objOutlook)
        return;
    SkippedFailure last;
    FindApplication(last);
    if (!objOutlook) {
        // The message carries the number, description and label of the last step that failed.
        Skip(last, 90, [&] {
            ShowCritical(std::string(kNeedOutlook) + "\r\n" + std::to_string(last.number) + " " +
                         last.description + "\r\n" + std::to_string(last.line));
        });
        EndForMissingOutlook();
    }
    CheckVersion(last);
    ShowWindow(last, lngFolderType);
}

int16_t fncOutlookVersion() {
    // Reading the version may start the application, with the inbox as its folder.
    if (intOutlookVersion == 0) {
        if (!objOutlook) {
            int32_t inbox = outlook::olFolderInbox;
            subStartOutlook(inbox);
        }
        std::string version = rt::Need(objOutlook).Version();
        intOutlookVersion = fncMajorVersion(version);
    }
    return intOutlookVersion;
}

int16_t fncMajorVersion(std::string& strVersion) {
    size_t dot = strVersion.find('.');
    if (dot == std::string::npos)
        throw rt::Failure(rt::kInvalidCall);  // no major part to cut
    strVersion = strVersion.substr(0, dot);
    return rt::ToInteger(strVersion);
}

std::shared_ptr<outlook::Folder> fncPickFolder(desktop::Window* frmCaller) {
    if (!objOutlook) {
        int32_t inbox = outlook::olFolderInbox;
        subStartOutlook(inbox);
    }
    SkippedFailure last;
    std::shared_ptr<outlook::Folder> folder;
    auto& windows = *desktop::Services().windows;
    // Raises the application and its window before its chooser opens, then hands focus back to the
    // caller's window. A failing step is passed over, so the result may be none.
    Skip(last, 10, [&] { rt::Need(objOutlook->ActiveExplorer()).Activate(); });
    Skip(last, 20, [&] { windows.BringToFront(rt::Need(objOutlook->ActiveWindow()).Caption()); });
    Skip(last, 30, [&] { folder = rt::Need(objOutlook->GetNamespace("MAPI")).PickFolder(); });
    if (frmCaller) {
        Skip(last, 40, [&] { windows.BringToFront(frmCaller->Caption()); });
        Skip(last, 50, [&] { frmCaller->SetFocus(); });
    }
    return folder;
}

void subReleaseOutlook() {
    // The namespace and target folder are dropped before the application they came from.
    objNameSpace.reset();
    objCalendar.reset();
    objOutlook.reset();
}

}  // namespace modOutlookCode
