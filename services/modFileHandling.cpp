// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/modFileHandling.h"

#include "platform/runtime/Convert.h"
#include "services/modErroHandling.h"
#include "services/scripting/FileSystemObject.h"

namespace modFileHandling {

using modErroHandling::Reported;
using modErroHandling::Step;

namespace {

// These refer into the shared program state, so the registration flag, count and hook outlive each
// call and every caller sees them.
bool& blnRegTried = rt::program.fileSystemRegistrationTried;
int& registrations = rt::program.registrations;
std::function<void()>& registrationHook = rt::program.registrationHook;
const char* const kFileSystemProgId = "Scripting.FileSystemObject";

std::shared_ptr<scripting::FileSystemObject> CreateFileSystem(
    modErroHandling::SkippedFailure& last) {
    auto& objects = automation::Objects();
    std::shared_ptr<scripting::FileSystemObject> made;
    // Creation by class is tried first. Only when it yields nothing, or no file-system object, is
    // creation by ProgID tried; steps 30 and 40 tell the two apart in the report's line.
    modErroHandling::Skip(last, 30, [&] {
        made =
            automation::As<scripting::FileSystemObject>(objects.CreateByClass(kFileSystemProgId));
    });
    if (!made) {
        modErroHandling::Skip(last, 40, [&] {
            made = automation::As<scripting::FileSystemObject>(
                objects.CreateObject(kFileSystemProgId));
        });
    }
    return made;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement holding the searched text is
    // not scanned again; "a.tmp" becomes "a.txt".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string WithSeparator(std::string folder) {
    // "" gives "/", "/tmp" gives "/tmp/", and "/tmp/" stays the same.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

void subSetupFS() {
    // Each call makes at most two attempts. After a failed first one, registration runs and the
    // flag is set. A second failure, or a first one once the flag is already set by an earlier
    // call, goes to the error report, which ends the program.
    while (!objFS) {
        modErroHandling::strAction =
            "Creating Scripting.FileSystemObject\r\nThis component is normally installed with "
            "Internet Explorer 4.0 or later";
        modErroHandling::SkippedFailure last;
        objFS = CreateFileSystem(last);
        if (objFS)
            return;
        if (blnRegTried)
            modErroHandling::subReportError(last.description, last.number, last.line, "subSetupFS");
        subRegisterScrrun();
        blnRegTried = true;
    }
}

void subRegisterScrrun() {
    ++registrations;
    // The hook is optional; with none set, a registration only counts.
    if (registrationHook)
        registrationHook();
}
void SetRegistrationHook(std::function<void()> hook) {
    registrationHook = std::move(hook);
}
int RegistrationCount() {
    return registrations;
}

std::string fncGetTempPath() {
    // Setup runs outside the reported body, so objFS is there for every step; a setup failure is
    // reported under subSetupFS.
    subSetupFS();
    Step step;
    return Reported("fncGetTempPath", step, [&] {
        // Step numbers become the line the report shows when a later call fails.
        step(10, "Finding Temp folder path");
        auto folder = objFS->GetSpecialFolder(scripting::FileSystemObject::TemporaryFolder);
        step(20);
        return fncGetLongPath(folder);
    });
}

// Folders here have no short (8.3) names, so every path is already the long one. Walking the
// tree down from the root to rebuild it would only fail on a parent folder that may not be
// listed.
std::string fncGetLongPath(std::shared_ptr<scripting::Folder>& objFolder) {
    return rt::Need(objFolder).Path();
}

std::string fncSaveTextFile(std::string& strFileName, const std::string& strText, bool blnTemp) {
    subSetupFS();
    Step step;
    return Reported("fncSaveTextFile", step, [&] {
        step(10);
        // Temporary and nameless files go to the temp folder: "log.txt" with blnTemp becomes
        // "<temp>/log.txt", and an empty name gets a generated one with ".tmp" changed to ".txt".
        // Any other name is used as given.
        if (blnTemp || strFileName.empty()) {
            std::string folder = WithSeparator(fncGetTempPath());
            if (!strFileName.empty()) {
                strFileName = folder + strFileName;
            } else {
                strFileName = folder + objFS->GetTempName();
                ReplaceAll(strFileName, ".tmp", ".txt");
            }
        }
        // The activity names the final path, so a failed write reports where it was aimed.
        step(20, "Saving textfile " + strFileName);
        auto stream = objFS->CreateTextFile(strFileName, true, false);
        step(30);
        stream->Write(strText);
        step(40);
        stream->Close();
        return strFileName;
    });
}

std::string fncReadTextFile(const std::string& strFileName) {
    subSetupFS();
    Step step;
    return Reported("fncReadTextFile", step, [&] {
        step(10, "Attempting to read contents of file " + strFileName);
        // A missing file reads as "" without opening anything.
        if (!objFS->FileExists(strFileName))
            return std::string();
        step(20);
        return objFS->OpenTextFile(strFileName, scripting::FileSystemObject::ForReading, false, 0)
            ->ReadAll();
    });
}

}  // namespace modFileHandling
