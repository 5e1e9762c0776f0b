// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeOutlook.h"

#include "platform/runtime/Convert.h"
#include "platform/runtime/Failure.h"

namespace fakeoutlook {

namespace {

// Appends one entry to the shared log. Every fake made by one application holds the same Log, so
// the vector records the order of calls across all of those objects, not per object.
void Write(const std::shared_ptr<Log>& log, std::string call) {
    log->calls.push_back(std::move(call));
}

// An appointment held in memory. Each setter logs and then stores its value in item_. Nothing
// reaches the folder until Save copies item_ into the folder's saved list, so tests can tell edits
// apart from stored results.
class FakeAppointment : public outlook::AppointmentItem {
  public:
    FakeAppointment(std::shared_ptr<FakeFolder> folder) : folder_(std::move(folder)) {}
    rt::Date Start() override { return item_.start; }
    void SetStart(rt::Date v) override {
        Write(folder_->log, "Start=" + rt::DateText(v));
        item_.start = v;
    }
    bool AllDayEvent() override { return item_.allDay; }
    void SetAllDayEvent(bool v) override {
        Write(folder_->log, std::string("AllDayEvent=") + (v ? "True" : "False"));
        item_.allDay = v;
    }
    std::string Subject() override { return item_.subject; }
    void SetSubject(const std::string& v) override {
        Write(folder_->log, "Subject=" + v);
        item_.subject = v;
    }
    std::string Categories() override { return item_.categories; }
    void SetCategories(const std::string& v) override {
        Write(folder_->log, "Categories=" + v);
        item_.categories = v;
    }
    std::string Body() override { return item_.body; }
    void SetBody(const std::string& v) override {
        // Only the property name is logged, not the text, so long bodies keep the log short and
        // comparable.
        Write(folder_->log, "Body");
        item_.body = v;
    }
    bool ReminderSet() override { return item_.reminder; }
    void SetReminderSet(bool v) override {
        Write(folder_->log, std::string("ReminderSet=") + (v ? "True" : "False"));
        item_.reminder = v;
    }
    // The call is logged before the failSave check, so a failing save still shows up in the log. A
    // successful save appends a copy of the current fields, so saving twice leaves two entries.
    void Save() override {
        Write(folder_->log, "Save");
        if (folder_->failSave)
            throw rt::Failure(rt::kPathFileAccess, "The item cannot be saved");
        folder_->saved.push_back(item_);
    }
    // Close changes no state; the mode is only recorded, so tests can check which mode the caller
    // passed.
    void Close(int32_t mode) override { Write(folder_->log, "Close=" + std::to_string(mode)); }

  private:
    std::shared_ptr<FakeFolder> folder_;
    SavedAppointment item_;
};

// Hands out appointments bound to one folder. Each appointment shares that folder's log, failSave
// flag and saved list.
class FakeItems : public outlook::Items {
  public:
    explicit FakeItems(std::shared_ptr<FakeFolder> folder) : folder_(std::move(folder)) {}
    std::shared_ptr<outlook::AppointmentItem> Add(const std::string& messageClass) override {
        // Logged before the failAdd check, so an Add that throws still appears in the log.
        Write(folder_->log, "Items.Add=" + messageClass);
        if (folder_->failAdd)
            throw rt::Failure(rt::kPathNotFound, "The folder is gone");
        return std::make_shared<FakeAppointment>(folder_);
    }

  private:
    std::shared_ptr<FakeFolder> folder_;
};

// A view over the application's explorers vector with 1-based indexes. For example, with two
// explorers Item(1) returns explorers[0], Item(2) returns explorers[1], and Item(0) or Item(3)
// throws.
class FakeExplorers : public outlook::ExplorerList {
  public:
    explicit FakeExplorers(std::shared_ptr<FakeApplication> app) : app_(std::move(app)) {}
    int32_t Count() override { return static_cast<int32_t>(app_->explorers.size()); }
    std::shared_ptr<outlook::Explorer> Item(int32_t index) override {
        if (index < 1 || index > Count())
            throw rt::Failure(rt::kSubscriptOutOfRange);
        return app_->explorers[index - 1];
    }
    std::shared_ptr<outlook::Explorer> Add(std::shared_ptr<outlook::Folder> folder,
                                           int32_t mode) override {
        // A folder that is not a FakeFolder, or a null one, is logged as "?" rather than rejected.
        auto fake = std::dynamic_pointer_cast<FakeFolder>(folder);
        std::string name = fake ? fake->name : "?";
        Write(app_->log, "Explorers.Add=" + name + "," + std::to_string(mode));
        // The new explorer is appended but not made active, so Count grows and ActiveExplorer is
        // unchanged.
        return app_->AddExplorer(name, false);
    }

  private:
    std::shared_ptr<FakeApplication> app_;
};

// Holds a copy of the caption taken when ActiveWindow was called. Changing windowCaption
// afterwards does not affect windows already handed out.
class FakeWindow : public outlook::ActiveWindowInfo {
  public:
    explicit FakeWindow(std::string caption) : caption_(std::move(caption)) {}
    std::string Caption() override { return caption_; }

  private:
    std::string caption_;
};

class FakeNameSpace : public outlook::NameSpace {
  public:
    explicit FakeNameSpace(std::shared_ptr<FakeApplication> app) : app_(std::move(app)) {}
    // Every request is logged, including ones that fail. The three known kinds always return the
    // application's same folder objects, so state set on them is seen by every caller. Any other
    // kind throws after it has been logged.
    std::shared_ptr<outlook::Folder> GetDefaultFolder(int32_t kind) override {
        Write(app_->log, "GetDefaultFolder=" + std::to_string(kind));
        if (kind == outlook::olFolderInbox)
            return app_->inbox;
        if (kind == outlook::olFolderCalendar)
            return app_->calendar;
        if (kind == outlook::olFolderDrafts)
            return app_->drafts;
        throw rt::Failure(rt::kInvalidCall);
    }
    // The call is logged and counted before the failure check, so a failing chooser still raises
    // pickCalls. pickResult is returned as it is and stays null unless the test sets it.
    std::shared_ptr<outlook::Folder> PickFolder() override {
        Write(app_->log, "PickFolder");
        ++app_->pickCalls;
        if (app_->failPick)
            throw rt::Failure(rt::kInvalidCall, "The chooser failed");
        return app_->pickResult;
    }

  private:
    std::shared_ptr<FakeApplication> app_;
};

}  // namespace

FakeFolder::FakeFolder(std::shared_ptr<Log> calls, std::string folderName, int32_t kind)
    : name(std::move(folderName)), itemType(kind), log(std::move(calls)) {}

int32_t FakeFolder::DefaultItemType() {
    return itemType;
}

// Each call logs and builds a new FakeItems that shares this folder. shared_from_this requires the
// folder to be owned by a shared_ptr, as the application's folders are.
std::shared_ptr<outlook::Items> FakeFolder::Items() {
    Write(log, "Items");
    return std::make_shared<FakeItems>(shared_from_this());
}

void FakeMail::SetTo(const std::string& v) {
    Write(log, "Mail.To=" + v);
    to = v;
}
void FakeMail::SetSubject(const std::string& v) {
    Write(log, "Mail.Subject=" + v);
    subject = v;
}
// Like the appointment body, only the property name is logged.
void FakeMail::SetBody(const std::string& v) {
    Write(log, "Mail.Body");
    body = v;
}
// Logs first and then throws when failDisplay is set. displayed therefore becomes true only for a
// successful Display.
void FakeMail::Display() {
    Write(log, "Mail.Display");
    if (failDisplay)
        throw rt::Failure(rt::kInvalidCall, "The editor cannot open");
    displayed = true;
}

FakeExplorer::FakeExplorer(std::shared_ptr<Log> calls, std::string explorerName)
    : name(std::move(explorerName)), log(std::move(calls)) {}

// The count lets tests check how often a window was brought to the front.
void FakeExplorer::Activate() {
    Write(log, "Explorer.Activate=" + name);
    ++activations;
}

// All three folders write into the application's log. Only the calendar gets item type 1; inbox
// and drafts get 0.
FakeApplication::FakeApplication() : log(std::make_shared<Log>()) {
    inbox = std::make_shared<FakeFolder>(log, "Inbox", 0);
    calendar = std::make_shared<FakeFolder>(log, "Calendar", 1);
    drafts = std::make_shared<FakeFolder>(log, "Drafts", 0);
}

std::string FakeApplication::Version() {
    return version;
}

// Only the namespace type "MAPI" is accepted. Each call returns a new namespace bound to this
// application through shared_from_this, so the application must itself be held by a shared_ptr.
std::shared_ptr<outlook::NameSpace> FakeApplication::GetNamespace(const std::string& type) {
    if (type != "MAPI")
        throw rt::Failure(rt::kInvalidCall);
    return std::make_shared<FakeNameSpace>(shared_from_this());
}

// Null until AddExplorer is called with makeActive set.
std::shared_ptr<outlook::Explorer> FakeApplication::ActiveExplorer() {
    return active;
}

std::shared_ptr<outlook::ExplorerList> FakeApplication::Explorers() {
    return std::make_shared<FakeExplorers>(shared_from_this());
}

// Fails when no explorer has been added, whatever active holds. Otherwise it returns a window with
// the current windowCaption.
std::shared_ptr<outlook::ActiveWindowInfo> FakeApplication::ActiveWindow() {
    if (explorers.empty())
        throw rt::Failure(rt::kObjectNotSet, "No window");
    return std::make_shared<FakeWindow>(windowCaption);
}

// itemType is only logged; a FakeMail is always made. failDisplay is copied when the mail is
// created, so changing the application's flag later does not affect mails already handed out.
// Every mail is kept in mails for inspection.
std::shared_ptr<outlook::MailItem> FakeApplication::CreateItem(int32_t itemType) {
    Write(log, "CreateItem=" + std::to_string(itemType));
    if (failCreateItem)
        throw rt::Failure(rt::kCannotCreateObject, "No mail here");
    auto mail = std::make_shared<FakeMail>(log);
    mail->failDisplay = failDisplay;
    mails.push_back(mail);
    return mail;
}

// Looks the ProgID up in objects. An unknown one throws after it has been logged, and a known one
// returns the same object on each call.
std::shared_ptr<automation::Object> FakeApplication::CreateObject(const std::string& progId) {
    Write(log, "CreateObject=" + progId);
    auto it = objects.find(progId);
    if (it == objects.end())
        throw rt::Failure(rt::kCannotCreateObject);
    return it->second;
}

std::shared_ptr<outlook::Assistant> FakeApplication::Assistant() {
    if (!assistant)
        throw rt::Failure(rt::kCannotCreateObject, "No assistant");
    return assistant;
}

// The explorer shares the application's log. Without makeActive, any earlier active explorer stays
// active.
std::shared_ptr<FakeExplorer> FakeApplication::AddExplorer(const std::string& name,
                                                           bool makeActive) {
    auto explorer = std::make_shared<FakeExplorer>(log, name);
    explorers.push_back(explorer);
    if (makeActive)
        active = explorer;
    return explorer;
}

}  // namespace fakeoutlook
