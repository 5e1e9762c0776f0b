// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/modErroHandling.h"

#include "Version.h"
#include "outlook/modGlobals.h"
#include "outlook/modOutlookCode.h"
#include "platform/desktop/Desktop.h"
#include "platform/runtime/Publisher.h"
#include "platform/runtime/Text.h"

namespace modErroHandling {

using rt::kCrLf;

namespace {

// The details are joined with CR LF: the current activity from strAction, the system message, its
// number as "#13", then the procedure and the step's line. The result later becomes the mail body
// too.
std::string ErrorDetails(const std::string& strDescription, int32_t lngNumber, int16_t intLine,
                         const std::string& strProcedure) {
    std::string text;
    text += std::string("This error has occured:") + " :" + kCrLf;
    text += strAction + kCrLf;
    text += kCrLf;
    text += std::string("The system error message was:") + " :" + kCrLf;
    text += strDescription + kCrLf;
    text += "#" + std::to_string(lngNumber) + kCrLf;
    text += kCrLf;
    text += std::string("Sub routine") + " : " + strProcedure + " " + kCrLf;
    text += std::string("Error on line") + ": " + std::to_string(intLine);
    return text;
}

std::string VersionText() {
    // Whatever fails while fetching the version becomes part of the line instead of escaping from
    // subReportError.
    try {
        return rt::Need(modOutlookCode::objOutlook).Version();
    } catch (const std::exception& e) {
        // The mail still goes out; it says why the version is missing.
        return "unknown (" + rt::AsFailure(e).Description() + ")";
    }
}

}  // namespace

std::string fncReportText(const std::string& strDescription, int32_t lngNumber, int16_t intLine,
                          const std::string& strProcedure) {
    // strErrorText is set here as a side effect. subSendErrorMail sends that text, so a report
    // must be built before a mail goes out.
    strErrorText = ErrorDetails(strDescription, lngNumber, intLine, strProcedure);
    std::string text = std::string("There has been an error in this application.") + " " +
                       publisher::kTitle + kCrLf;
    // A rule of 70 dashes goes under the heading.
    text += std::string(70, '-') + kCrLf;
    text += kCrLf;
    text += strErrorText + kCrLf;
    text += kCrLf;
    text += std::string("Would you like to send an email with an error report?") + "?";
    return text;
}

void subReportError(const std::string& strDescription, int32_t lngNumber, int16_t intLine,
                    const std::string& strProcedure) {
    // The failed flag is set before the box, so it holds whichever answer the user gives.
    modGlobals::blnFailed = true;
    desktop::Message message;
    message.text = fncReportText(strDescription, lngNumber, intLine, strProcedure);
    message.title = publisher::kTitle;
    message.buttons = desktop::Buttons::YesNo;
    message.icon = desktop::Icon::None;
    message.defaultButton = 0;
    if (desktop::Services().messages->Show(message) == desktop::Answer::Yes) {
        // The mail needs Outlook; when there is no Outlook object, it is started at the inbox
        // first.
        if (!modOutlookCode::objOutlook) {
            int32_t inbox = outlook::olFolderInbox;
            modOutlookCode::subStartOutlook(inbox);
        }
        // The version line goes only into the mail body, not into the text already shown.
        strErrorText += std::string(kCrLf) + "Outlook Version: " + VersionText() + kCrLf;
        subSendErrorMail();
    }
    // This is reached only on No, since subSendErrorMail is declared never to return and ends the
    // program itself.
    modGlobals::subEndProgram();
}

void subSendErrorMail() {
    SkippedFailure last;
    std::shared_ptr<outlook::MailItem> mail;
    // Steps 10 to 40 share last, so a failure in any of them leads to the box below.
    Skip(last, 10, [&] { mail = rt::Need(modOutlookCode::objOutlook).CreateItem(0); });
    Skip(last, 20, [&] { rt::Need(mail).SetTo(publisher::kSupportMailbox); });
    Skip(last, 30, [&] {
        rt::Need(mail).SetSubject(
            std::string("Error in ") + publisher::kTitle + " " + std::to_string(rt::kVersionMajor) +
            "." + std::to_string(rt::kVersionMinor) + "." + std::to_string(rt::kVersionRevision));
    });
    Skip(last, 40, [&] { rt::Need(mail).SetBody(strErrorText); });
    // Display failures are kept apart from last so the box can add their description alone.
    SkippedFailure display;
    Skip(display, 50, [&] { rt::Need(mail).Display(); });
    // A mail that was made but could not be shown says why, and where it was kept instead.
    const bool displayOfAMail = display.any && mail;
    // The mail is released before the box shows.
    mail.reset();
    if (last.any || display.any) {
        std::string text = "Failed to send error email using MS Outlook!";
        // The display failure's description is added only when a mail existed to display;
        // otherwise the box shows the bare line.
        if (displayOfAMail)
            text += kCrLf + display.description;
        desktop::Services().messages->Show(desktop::Message{
            text, publisher::kTitle, desktop::Buttons::OK, desktop::Icon::Critical, 0});
    }
    modGlobals::subEndProgram();
}

}  // namespace modErroHandling
