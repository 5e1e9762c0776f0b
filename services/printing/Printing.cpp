// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/printing/Printing.h"

#include "outlook/modOutlookCode.h"
#include "platform/runtime/Convert.h"
#include "services/modErroHandling.h"
#include "services/modFileHandling.h"
#include "services/scripting/FileSystemObject.h"
#include "services/scripting/Shell.h"

namespace modFileHandling {

using modErroHandling::Reported;
using modErroHandling::Step;

void subPrintFile(const std::string& strFileName) {
    subSetupFS();
    Step step;
    Reported("subPrintFile", step, [&] {
        // A failure here is reported with this file name in the activity.
        step(10, "Attempting to print the file " + strFileName);
        auto file = objFS->GetFile(strFileName);
        step(20);
        rt::Variant name = file->Name();
        // The parent folder's path gets a trailing "/", and both parts travel as variants to
        // subInvokeVerb.
        rt::Variant folder = WithSeparator(rt::Need(file->ParentFolder()).Path());
        step(30);
        subInvokeVerb(folder, name, "Print");
    });
}

void subInvokeVerb(const rt::Variant& varFolder, const rt::Variant& varFile,
                   const std::string& strVerb) {
    Step step;
    Reported("subInvokeVerb", step, [&] {
        std::string folderPath = rt::TextOf(varFolder), fileName = rt::TextOf(varFile);
        step(10, "Trying to execute " + folderPath + " " + fileName);
        std::shared_ptr<automation::Object> made;
        step(20);
        // The shell object is made through Outlook when that is running, otherwise directly.
        if (modOutlookCode::objOutlook)
            made = modOutlookCode::objOutlook->CreateObject("Shell.Application");
        else
            made = automation::Objects().CreateObject("Shell.Application");
        auto shell = automation::As<scripting::ShellApplication>(made);
        step(30);
        auto folder = rt::Need(shell).NameSpace(folderPath);
        // A folder or item the shell cannot find ends the call silently, with nothing invoked and
        // nothing reported.
        if (!folder)
            return;
        step(40);
        auto item = folder->Items()->Item(fileName);
        if (!item)
            return;
        step(50);
        // An empty verb runs the item's default verb; otherwise the named one runs, such as
        // "Print" from subPrintFile.
        if (strVerb.empty())
            item->InvokeVerb();
        else
            item->InvokeVerb(strVerb);
    });
}

}  // namespace modFileHandling
