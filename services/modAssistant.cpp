// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/modAssistant.h"

#include "platform/desktop/Desktop.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Publisher.h"
#include "services/modErroHandling.h"

namespace modAssistant {

namespace {

// Fixed arguments of the DoAlert call below.
constexpr int32_t kOkOnly = 0;
constexpr int32_t kInformationIcon = 4;
constexpr int32_t kFirstButton = 0;
constexpr int32_t kDefaultCancel = -1;

// The application's front window goes on top first, so the message appears over it.
void RaiseApplicationWindow(const std::shared_ptr<outlook::Application>& objApp) {
    // A failure while raising the window is dropped; the message is shown either way.
    modErroHandling::SkippedFailure ignored;
    modErroHandling::Skip(ignored, 10, [&] {
        desktop::Services().windows->BringToFront(
            rt::Need(rt::Need(objApp).ActiveWindow()).Caption());
    });
}

void ShowInBox(const std::string& strMessage) {
    desktop::Services().messages->Show(desktop::Message{
        strMessage, publisher::kTitle, desktop::Buttons::OK, desktop::Icon::Information, 0});
}

}  // namespace

void subShowMessage(std::shared_ptr<outlook::Application>& objApp, std::string& strMessage) {
    RaiseApplicationWindow(objApp);
    std::shared_ptr<outlook::Assistant> objAssistant;
    modErroHandling::SkippedFailure failure;
    // With no application the assistant is never tried; otherwise Skip's result decides, and when
    // it is false the message box below is used instead.
    bool shown = objApp && modErroHandling::Skip(failure, 20, [&] {
                     // This is the shared activity text that the error report reads.
                     modErroHandling::strAction =
                         "Creating Assistant to display message " + strMessage;
                     objAssistant = objApp->Assistant();
                     rt::Need(objAssistant).SetVisible(true);
                     objAssistant->DoAlert(publisher::kTitle, strMessage, kOkOnly, kInformationIcon,
                                           kFirstButton, kDefaultCancel, false);
                 });
    // The assistant is released before a fallback box can appear.
    objAssistant.reset();
    // The fallback box shows the same text with an OK button and the information icon.
    if (!shown)
        ShowInBox(strMessage);
}

}  // namespace modAssistant
