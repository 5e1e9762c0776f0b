// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/desktopcal/Service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lists/cApp.h"
#include "outlook/CalendarApplication.h"
#include "outlook/CalendarItem.h"
#include "outlook/calendar/Source.h"
#include "outlook/desktopcal/ServiceSource.h"
#include "outlook/modOutlookCode.h"
#include "outlook/pimstore/StoreFolders.h"
#include "outlook/pimstore/StoreSource.h"
#include "tests/support/PrivateSession.h"
#include "tests/support/ProgramTest.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::FolderNode;
using desktopcal::Ref;
using testsupport::EndStatus;
using testsupport::PrivateSession;

// Uid of the service's personal calendar; the chooser shows it as "Personal", and writes to the
// default calendar land there.
constexpr const char* kPersonal = "system-calendar";
// Uid of the service's birthdays calendar, which the chooser marks read-only.
constexpr const char* kBirthdays = "birthdays";
// Every written description starts with this text, as the first test checks.
constexpr const char* kCredit = "Outlook Velmora provided for free by ";

// One event as the service gives it back.
struct Event {
    // start and end hold the iCalendar form of a time, e.g. "20061224" for a date; text holds the
    // whole event as iCalendar text for traces and substring checks.
    std::string uid, summary, categories, description, start, end, text;
    bool startIsDate = false, endIsDate = false, alarm = false;
};

// Copies a string the caller owns and frees it with g_free; a null pointer gives an empty string.
std::string Take(gchar* text) {
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

// The Ref releases the time on every path, the null return included; isDate is written only when a
// time exists, so the caller's false stays for a missing one.
std::string TimeText(ICalTime* time, bool& isDate) {
    Ref<ICalTime> owned(time);
    if (!time)
        return "";
    isDate = i_cal_time_is_date(time);
    return Take(i_cal_time_as_ical_string(time));
}

// Copies out of one component what the tests compare; a missing uid, summary, description or time
// becomes an empty string.
Event EventOf(ICalComponent* event) {
    Event e;
    e.text = Take(i_cal_component_as_ical_string(event));
    e.uid = i_cal_component_get_uid(event) ? i_cal_component_get_uid(event) : "";
    e.summary = i_cal_component_get_summary(event) ? i_cal_component_get_summary(event) : "";
    const char* description = i_cal_component_get_description(event);
    e.description = description ? description : "";
    e.start = TimeText(i_cal_component_get_dtstart(event), e.startIsDate);
    e.end = TimeText(i_cal_component_get_dtend(event), e.endIsDate);
    // Only the first CATEGORIES property is read; each expected value names a single category.
    Ref<ICalProperty> categories(
        i_cal_component_get_first_property(event, I_CAL_CATEGORIES_PROPERTY));
    if (categories)
        e.categories = i_cal_property_get_categories(categories.get());
    // alarm is true when the event holds at least one VALARM, which a set reminder produces.
    Ref<ICalComponent> alarm(i_cal_component_get_first_component(event, I_CAL_VALARM_COMPONENT));
    e.alarm = alarm != nullptr;
    return e;
}

// Every event of a calendar, read through a registry and a connection of their own.
std::vector<Event> EventsIn(const std::string& uid) {
    desktopcal::ErrorSlot error;
    // A registry of its own keeps the check apart from the service objects under test.
    Ref<ESourceRegistry> registry(e_source_registry_new_sync(nullptr, &error));
    EXPECT_TRUE(registry) << (error ? error.error->message : "");
    Ref<ESource> source(e_source_registry_ref_source(registry.get(), uid.c_str()));
    EXPECT_TRUE(source) << uid;
    if (!source)
        return {};
    // The largest guint32 is passed as the time to wait for the backend to connect.
    Ref<EClient> client(e_cal_client_connect_sync(source.get(), E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                  static_cast<guint32>(-1), nullptr, &error));
    EXPECT_TRUE(client) << (error ? error.error->message : "");
    GSList* objects = nullptr;
    // "#t" is the query expression that matches every object in the calendar.
    e_cal_client_get_object_list_sync(E_CAL_CLIENT(client.get()), "#t", &objects, nullptr, &error);
    std::vector<Event> events;
    for (GSList* link = objects; link; link = link->next)
        events.push_back(EventOf(I_CAL_COMPONENT(link->data)));
    // The list holds a reference on each component, released only after every Event has copied
    // what it needs.
    g_slist_free_full(objects, g_object_unref);
    return events;
}

// The entry of a list-file line, "month.day<TAB>names<TAB>birth year".
cApp Line(const std::string& line) {
    cApp entry;
    entry.FromString(line);
    return entry;
}

// The error_code form turns a missing folder into an empty list instead of an exception; regular
// files in subfolders count too.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    return files;
}

// Looks only at direct children and gives the first with that name, or null.
const FolderNode* Child(const FolderNode& parent, const std::string& name) {
    for (const auto& child : parent.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

class DesktopCalendar : public testsupport::ProgramTest {
  protected:
    // Each test gets a private bus session, the service found within 10 seconds, and the store
    // opened with that service as a calendar source; the assertion stops the test if no service
    // answers.
    void SetUp() override {
        ProgramTest::SetUp();
        session = std::make_unique<PrivateSession>();
        service = desktopcal::FindService(10s);
        ASSERT_NE(service, nullptr);
        app = pimstore::OpenStore(store, {service});
    }
    // Releases the application before the service and the service before the session, so nothing
    // holds the service when its bus goes away.
    void TearDown() override {
        ProgramTest::TearDown();
        app.reset();
        service.reset();
        session.reset();
    }

    std::shared_ptr<outlook::NameSpace> Mapi() { return app->GetNamespace("MAPI"); }
    std::shared_ptr<outlook::Folder> DefaultCalendar() {
        return Mapi()->GetDefaultFolder(outlook::olFolderCalendar);
    }
    // The report's text when the entry's write ended the program, else empty.
    std::string ReportOf(cApp entry, int16_t year) {
        desktop.messages->shown.clear();
        // The report dialog is answered No; EndStatus gives a status only when the write ended the
        // program, and the last message shown is then its report.
        desktop.messages->answers = {desktop::Answer::No};
        std::optional<int> status = EndStatus([&] { entry.ToOutlook(year); });
        if (!status || desktop.messages->shown.empty())
            return "";
        return desktop.messages->shown.back().text;
    }

    // Asks the service's own registry, which learns of removals on a thread of its own.
    bool RegistryHas(const std::string& uid) {
        Ref<ESource> source(
            e_source_registry_ref_source(service->GetService()->Registry(), uid.c_str()));
        return source != nullptr;
    }
    // A report of a vanished service names the failing routine and carries kServiceGone after a
    // '#'.
    static void ExpectServiceGone(const std::string& report) {
        EXPECT_NE(report.find("Sub routine : cApp.ToOutlook "), std::string::npos) << report;
        EXPECT_NE(report.find("#" + std::to_string(desktopcal::kServiceGone)), std::string::npos)
            << report;
    }

    // The chooser's ids for the store are absolute paths: the store root for an empty name, else
    // the folder under it.
    std::string StoreId(const std::string& folder) const {
        return fs::absolute(folder.empty() ? store : store / folder).string();
    }

    std::unique_ptr<PrivateSession> session;
    std::shared_ptr<desktopcal::ServiceSource> service;
    std::shared_ptr<outlook::CalendarApplication> app;
};

TEST_F(DesktopCalendar, TheDefaultCalendarReceivesNameDaysAndBirthdaysAsAllDayEvents) {
    modOutlookCode::objCalendar = DefaultCalendar();
    int16_t year = 2006;
    // An empty birth year makes a name-day event whose summary is the names as given.
    Line("12.24\tAnna, Eva; Åsa\t").ToOutlook(year);
    // A birth year makes a birthday: 2006 - 1965 gives "John Smith: 41 years", with one line per
    // name in the description.
    Line("3.7\tJohn Smith\t1965").ToOutlook(year);
    EXPECT_TRUE(desktop.messages->shown.empty());

    std::vector<Event> events = EventsIn(kPersonal);
    ASSERT_EQ(events.size(), 2u);
    // The order the service returns is not relied on; the name-day event is moved first to match
    // the table.
    if (events[0].summary != "Anna, Eva; Åsa")
        std::swap(events[0], events[1]);
    struct Expected {
        const char *summary, *categories, *start, *end;
        std::vector<std::string> bodyLines;
    };
    // All-day events end on the next day: 24 December 2006 gives start 20061224 and end 20061225.
    const Expected expected[] = {
        {"Anna, Eva; Åsa", "Name Days", "20061224", "20061225", {}},
        {"John Smith: 41 years",
         "Birthdays",
         "20060307",
         "20060308",
         {"More info about todays names: ", "John: ", "Smith: "}},
    };
    for (size_t i = 0; i < 2; ++i) {
        const Event& e = events[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(e.summary, expected[i].summary);
        EXPECT_EQ(e.categories, expected[i].categories);
        EXPECT_TRUE(e.startIsDate);
        EXPECT_TRUE(e.endIsDate);
        EXPECT_EQ(e.start, expected[i].start);
        EXPECT_EQ(e.end, expected[i].end);
        EXPECT_FALSE(e.alarm);
        // 36 characters, the length of a hyphenated UUID.
        EXPECT_EQ(e.uid.size(), 36u);
        EXPECT_NE(e.text.find("DTSTAMP:"), std::string::npos);
        EXPECT_NE(e.text.find("TRANSP:TRANSPARENT"), std::string::npos);
        EXPECT_NE(e.text.find(std::string("DTSTART;VALUE=DATE:") + expected[i].start),
                  std::string::npos);
        EXPECT_TRUE(e.description.starts_with(kCredit));
        // Line breaks are plain "\n", with an empty line between parts.
        EXPECT_EQ(e.description.find('\r'), std::string::npos);
        EXPECT_NE(e.description.find("\n\n"), std::string::npos);
        for (const auto& line : expected[i].bodyLines)
            EXPECT_NE(e.description.find("\n" + line), std::string::npos) << line;
    }
    EXPECT_NE(events[0].uid, events[1].uid);
    // Writes to the default calendar go to the service only; the store's Calendar folder stays
    // empty.
    EXPECT_TRUE(FilesIn(store / "Calendar").empty());
}

TEST_F(DesktopCalendar, NameDaysThatMoveWithEasterLandOnTheirDayOfEachYear) {
    modOutlookCode::objCalendar = DefaultCalendar();
    // Each line is written once for each year, and its date moves with the year: "E.-2" lands two
    // days before Western Easter (5 April 2026 gives 3 April, 28 March 2027 gives 26 March),
    // "O.56" 56 days after Orthodox Easter (12 April 2026 gives 7 June).
    for (int16_t year : {int16_t(2026), int16_t(2027)}) {
        Line("O.56\tΑγαμέμνων\t0").ToOutlook(year);
        Line("E.-2\tKarfreitag\t0").ToOutlook(year);
    }
    EXPECT_TRUE(desktop.messages->shown.empty());
    std::multiset<std::string> found;
    // A multiset keeps a duplicate visible if one year's event were written twice.
    for (const Event& e : EventsIn(kPersonal)) {
        EXPECT_TRUE(e.startIsDate) << e.text;
        found.insert(e.summary + " " + e.start + "-" + e.end);
    }
    EXPECT_EQ(found, (std::multiset<std::string>{
                         "Αγαμέμνων 20260607-20260608", "Αγαμέμνων 20270627-20270628",
                         "Karfreitag 20260403-20260404", "Karfreitag 20270326-20270327"}));
}

TEST_F(DesktopCalendar, SaveCreatesOnceThenChangesTheSameEvent) {
    // The item reaches the service only through the first Save.
    auto item = DefaultCalendar()->Items()->Add("IPM.Appointment");
    item->SetStart(rt::DateSerial(2007, 5, 1));
    item->SetAllDayEvent(true);
    item->SetSubject("First");
    item->Save();
    item->SetSubject("Second");
    item->SetReminderSet(true);
    // Saving through Close changes the event that Save made, keeping its uid, and the set reminder
    // becomes an alarm.
    item->Close(outlook::olSave);
    item->SetSubject("Dropped");
    // This close does not save, so "Dropped" never reaches the service.
    item->Close(1);
    std::vector<Event> events = EventsIn(kPersonal);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].summary, "Second");
    EXPECT_TRUE(events[0].alarm);
    EXPECT_EQ(events[0].uid, static_cast<outlook::CalendarItem&>(*item).Uid());
    // A calendar folder refuses items that are not appointments.
    EXPECT_THROW(DefaultCalendar()->Items()->Add("IPM.Note"), rt::Failure);
}

TEST_F(DesktopCalendar, FoldersOfEveryKindAndEverythingElseAsTheStoreDoes) {
    struct Case {
        int32_t folder;
        int32_t itemType;
        bool takesAppointments;
    };
    const Case cases[] = {
        {outlook::olFolderCalendar, outlook::olAppointmentItem, true},
        {outlook::olFolderTasks, outlook::olTaskItem, false},
        {outlook::olFolderNotes, outlook::olNoteItem, false},
        {outlook::olFolderContacts, outlook::olContactItem, false},
        {outlook::olFolderInbox, outlook::olMailItem, false},
        {outlook::olFolderDrafts, outlook::olMailItem, false},
    };
    // Every default folder reports its item type; those that are neither mail nor calendar refuse
    // to list items.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto folder = Mapi()->GetDefaultFolder(c.folder);
        EXPECT_EQ(folder->DefaultItemType(), c.itemType);
        if (c.itemType != outlook::olMailItem && !c.takesAppointments) {
            EXPECT_THROW(folder->Items(), rt::Failure);
        }
    }
    // A folder number not in the table, or a namespace other than MAPI, fails.
    EXPECT_THROW(Mapi()->GetDefaultFolder(3), rt::Failure);
    EXPECT_THROW(app->GetNamespace("OTHER"), rt::Failure);

    // The version reads as major version 9 or more and names the data server behind it.
    std::string version = app->Version();
    EXPECT_GE(modOutlookCode::fncMajorVersion(version), 9);
    EXPECT_NE(app->Version().find("evolution-data-server"), std::string::npos);

    // Displaying a new mail leaves one draft file in the store's Drafts folder.
    auto mail = app->CreateItem(outlook::olMailItem);
    mail->SetSubject("Error in Outlook Velmora");
    mail->Display();
    EXPECT_EQ(FilesIn(store / "Drafts").size(), 1u);
    // The assistant cannot be created and fails with the matching number, while other objects
    // still can be.
    try {
        app->Assistant();
        ADD_FAILURE() << "an assistant";
    } catch (const rt::Failure& failure) {
        EXPECT_EQ(failure.Number(), rt::kCannotCreateObject);
    }
    EXPECT_NE(app->CreateObject("Scripting.Dictionary"), nullptr);
}

TEST_F(DesktopCalendar, TheConnectionAttachesToTheRunningServiceAndOpensAWindow) {
    // Registering the application as running makes the start attach to it rather than make
    // another, and the start opens one window.
    automation::Objects().SetRunning(outlook::kApplicationClass, app);
    int32_t inbox = outlook::olFolderInbox;
    modOutlookCode::subStartOutlook(inbox);
    EXPECT_EQ(modOutlookCode::objOutlook, app);
    EXPECT_EQ(app->Explorers()->Count(), 1);
    EXPECT_NE(app->ActiveExplorer(), nullptr);
    EXPECT_TRUE(desktop.messages->shown.empty());
}

TEST_F(DesktopCalendar, TheChooserShowsTheCalendarsAsTheDesktopDoesThenTheStore) {
    // The tree shown to the chooser is recorded even when nothing is picked, and a new calendar is
    // offered under kNewCalendarName.
    EXPECT_EQ(Mapi()->PickFolder(), nullptr);  // the user cancels
    ASSERT_EQ(chooser->trees.size(), 1u);
    EXPECT_EQ(chooser->proposedNames, (std::vector<std::string>{calendar::kNewCalendarName}));
    const auto& tree = chooser->trees[0];
    ASSERT_GE(tree.size(), 2u);

    // The service's group comes first and is not itself choosable, yet has no reason; its Personal
    // calendar is choosable and carries a "#" colour.
    EXPECT_EQ(tree[0].name, "On This Computer");
    EXPECT_FALSE(tree[0].choosable);
    EXPECT_TRUE(tree[0].reason.empty());
    const FolderNode* personal = Child(tree[0], "Personal");
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->id, kPersonal);
    EXPECT_TRUE(personal->choosable);
    EXPECT_TRUE(personal->reason.empty());
    EXPECT_TRUE(personal->color.starts_with("#")) << personal->color;

    // The birthdays calendar may sit deeper in the tree, so it is searched for anywhere; it is
    // shown but refused with the read-only reason.
    const FolderNode* birthdays = desktop::testing::FindNode(tree, kBirthdays);
    ASSERT_NE(birthdays, nullptr);
    EXPECT_EQ(birthdays->name, "Birthdays & Anniversaries");
    EXPECT_FALSE(birthdays->choosable);
    EXPECT_EQ(birthdays->reason, desktopcal::kReadOnlyReason);

    // The store comes last; only its Calendar folder can be chosen, and mail folders show why not.
    const FolderNode& stored = tree.back();
    EXPECT_EQ(stored.name, pimstore::kStoreName);
    EXPECT_EQ(stored.id, StoreId(""));
    EXPECT_FALSE(stored.choosable);
    std::vector<std::string> names;
    for (const auto& child : stored.children)
        names.push_back(child.name + (child.choosable ? "" : " (" + child.reason + ")"));
    EXPECT_EQ(names, (std::vector<std::string>{"Calendar", "Drafts (mail folder)",
                                               "Inbox (mail folder)"}));
    EXPECT_EQ(Child(stored, "Calendar")->id, StoreId("Calendar"));
}

TEST_F(DesktopCalendar, PickFolderGivesWhatWasChosen) {
    struct Case {
        std::string answer;
        const char* title;  // empty: nothing comes back
    };
    // An empty title means nothing comes back: a read-only calendar, a mail folder and the store
    // root each give null.
    const Case cases[] = {
        {kPersonal, "Personal (On This Computer)"},
        {kBirthdays, ""},
        {StoreId("Calendar"), "Calendar (Velmora store)"},
        {StoreId("Inbox"), ""},
        {StoreId(""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        chooser->answer = c.answer;
        auto folder = Mapi()->PickFolder();
        if (!*c.title) {
            EXPECT_EQ(folder, nullptr);
            continue;
        }
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->DefaultItemType(), outlook::olAppointmentItem);
        EXPECT_EQ(folder->Title(), c.title);
    }
    // Each PickFolder call showed the chooser once.
    EXPECT_EQ(chooser->titles.size(), std::size(cases));
}

TEST_F(DesktopCalendar, ANewCalendarOfTheServiceIsChosenAndReceives) {
    // Asking for a new calendar while Personal is selected creates it in the service, and its
    // title then names the service's group.
    chooser->newName = calendar::kNewCalendarName;
    chooser->selected = kPersonal;
    auto folder = Mapi()->PickFolder();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Title(), "Name Days (On This Computer)");
    // The chooser is shown a second time after the creation, with the new calendar choosable in
    // the service's group.
    ASSERT_EQ(chooser->trees.size(), 2u);
    const FolderNode* made = Child(chooser->trees.back()[0], "Name Days");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->choosable);

    modOutlookCode::objCalendar = folder;
    int16_t year = 2008;
    // 29 February exists in 2008, so the event starts 20080229, and the personal calendar stays
    // empty.
    Line("2.29\tLeap\t").ToOutlook(year);
    std::vector<Event> events = EventsIn(made->id);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].summary, "Leap");
    EXPECT_EQ(events[0].start, "20080229");
    EXPECT_TRUE(EventsIn(kPersonal).empty());
}

TEST_F(DesktopCalendar, ANewCalendarInTheStoreIsAFolderThere) {
    struct Case {
        std::string selected;
        const char* name;
        const char* path;
    };
    // A new store calendar goes under the selected folder when that is the root or a calendar
    // folder; with Inbox, a mail folder, selected it goes to the store root.
    const Case cases[] = {
        {StoreId(""), "Name Days", "Name Days"},
        {StoreId("Calendar"), "Name Days", "Calendar/Name Days"},
        {StoreId("Inbox"), "Name Days 2", "Name Days 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        chooser->newName = c.name;
        chooser->selected = c.selected;
        auto folder = Mapi()->PickFolder();
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(fs::is_directory(store / c.path));
        modOutlookCode::objCalendar = folder;
        int16_t year = 2006;
        Line("1.1\tNew Year\t").ToOutlook(year);
        // One event written becomes one file in the new folder.
        EXPECT_EQ(FilesIn(store / c.path).size(), 1u);
    }
    EXPECT_TRUE(EventsIn(kPersonal).empty());
}

TEST_F(DesktopCalendar, ANewCalendarNeedsANameThatMakesOneNewFolder) {
    struct Case {
        const char* name;
        std::string near;
        int32_t number;
    };
    // Blank, empty, path-like and hidden names are invalid calls, even with nothing to place them
    // near; a name already taken in the store fails with a number of its own.
    const Case cases[] = {
        {"  ", "", rt::kInvalidCall},
        {"", StoreId(""), rt::kInvalidCall},
        {"a/b", StoreId(""), rt::kInvalidCall},
        {"..", StoreId(""), rt::kInvalidCall},
        {".hidden", StoreId(""), rt::kInvalidCall},
        {"Calendar", StoreId(""), 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            app->NewCalendar(c.name, c.near);
            ADD_FAILURE() << "made a calendar";
        } catch (const rt::Failure& failure) {
            EXPECT_EQ(failure.Number(), c.number) << failure.Description();
        }
    }
}

TEST_F(DesktopCalendar, AReadOnlyTargetIsReportedAndNothingIsWritten) {
    // FolderFor gives the read-only birthdays calendar, so the write has to fail.
    modOutlookCode::objCalendar = app->FolderFor(kBirthdays);
    std::string report = ReportOf(Line("12.24\tAnna\t"), 2006);
    EXPECT_NE(report.find("Sub routine : cApp.ToOutlook "), std::string::npos) << report;
    // The report carries error 70 and "Permission denied", and nothing is written to any calendar
    // or to the store.
    EXPECT_NE(report.find("#70"), std::string::npos) << report;
    EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
    EXPECT_TRUE(EventsIn(kBirthdays).empty());
    EXPECT_TRUE(EventsIn(kPersonal).empty());
    EXPECT_TRUE(FilesIn(store / "Calendar").empty());
}

TEST_F(DesktopCalendar, AServiceThatGoesAwayMidRunIsReported) {
    modOutlookCode::objCalendar = DefaultCalendar();
    int16_t year = 2006;
    // A first write succeeds, so the second meets a connection that worked before the calendar
    // service was killed.
    Line("1.1\tBefore\t").ToOutlook(year);
    session->Kill(PrivateSession::kCalendarName);
    ExpectServiceGone(ReportOf(Line("1.2\tAfter\t"), 2006));
}

// GLib ends a process whose shared bus connection closes, unless told otherwise; the
// program must live on to report.
TEST_F(DesktopCalendar, ASessionBusThatGoesAwayMidRunIsReported) {
    Ref<GDBusConnection> shared(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    // The shared connection must not end the process when the bus dies; the reference is dropped
    // before the run.
    ASSERT_FALSE(g_dbus_connection_get_exit_on_close(shared.get()));
    shared.reset();
    modOutlookCode::objCalendar = DefaultCalendar();
    int16_t year = 2006;
    Line("1.1\tBefore\t").ToOutlook(year);
    // SIGKILL gives the bus no chance to close its connections in order.
    kill(session->BusPid(), SIGKILL);
    ExpectServiceGone(ReportOf(Line("1.2\tAfter\t"), 2006));
}

TEST_F(DesktopCalendar, ACalendarRemovedMidRunIsReported) {
    // A calendar made for this test alone, so removing it touches nothing else.
    std::string uid = service->GetService()->NewLocalCalendar("Short-lived");
    auto folder = app->FolderFor(uid);
    modOutlookCode::objCalendar = folder;
    int16_t year = 2006;
    Line("1.1\tBefore\t").ToOutlook(year);
    // An item begun before the removal is saved only afterwards.
    auto pending = folder->Items()->Add("IPM.Appointment");
    pending->SetSubject("Pending");
    Ref<ESource> source = service->GetService()->Source(uid);
    desktopcal::ErrorSlot error;
    ASSERT_TRUE(e_source_remove_sync(source.get(), nullptr, &error));
    // The registry hears of the removal on a thread of its own.
    for (int i = 0; i < 500 && RegistryHas(uid); ++i)
        std::this_thread::sleep_for(10ms);
    // At most 500 waits of 10 ms, 5 seconds in all; the test stops if the registry still lists the
    // calendar.
    ASSERT_FALSE(RegistryHas(uid));

    std::string report = ReportOf(Line("1.2\tAfter\t"), 2006);
    EXPECT_NE(report.find("Sub routine : cApp.ToOutlook "), std::string::npos) << report;
    // The report carries error 76 and the calendar's display name.
    EXPECT_NE(report.find("#76"), std::string::npos) << report;
    EXPECT_NE(report.find("Short-lived"), std::string::npos) << report;
    // Saving the pending item fails too, as a path not found that names the calendar.
    try {
        pending->Save();
        ADD_FAILURE() << "saved into a removed calendar";
    } catch (const rt::Failure& failure) {
        EXPECT_NE(failure.Description().find("Short-lived"), std::string::npos);
        EXPECT_EQ(failure.Number(), rt::kPathNotFound) << failure.Description();
    }
}

// The longest time the thread's main context went without handling a queued call, while
// `during` runs: what the window would have shown as a freeze.
std::chrono::milliseconds LongestPause(const std::function<void()>& during) {
    using Clock = std::chrono::steady_clock;
    // last is when the timer last ran, longest the greatest gap seen so far.
    struct Watch {
        Clock::time_point last = Clock::now();
        Clock::duration longest{};
    } watch;
    // A timer on the default main context every 20 ms; it runs only while `during` keeps that
    // context going, so a gap well over 20 ms means queued calls waited.
    guint tick = g_timeout_add(
        20,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            auto now = Clock::now();
            w->longest = std::max(w->longest, now - w->last);
            w->last = now;
            return G_SOURCE_CONTINUE;
        },
        &watch);
    // Reset just before `during`, so set-up time is not counted.
    watch.last = Clock::now();
    during();
    // The gap from the last tick to the end counts too, in case the timer never ran.
    watch.longest = std::max(watch.longest, Clock::now() - watch.last);
    // The timer is removed before watch goes out of scope, since the timer points to it.
    g_source_remove(tick);
    return std::chrono::duration_cast<std::chrono::milliseconds>(watch.longest);
}

// A factory that stops answering (here: stopped by a signal) holds up neither the program's
// events nor the run beyond the limit, and the report blames the service, not a server.
TEST_F(DesktopCalendar, AFactoryThatStopsAnsweringMidRunIsReportedWithinTheLimit) {
    auto& calendars = *service->GetService();
    // A one-second write limit keeps the wait short.
    calendars.SetWriteLimit(1s);
    modOutlookCode::objCalendar = DefaultCalendar();
    int16_t year = 2006;
    Line("1.1\tBefore\t").ToOutlook(year);
    // The factory process is found through the bus name that the personal calendar's client talks
    // to.
    gchar* busName = e_client_dup_bus_name(E_CLIENT(calendars.Calendar(kPersonal)));
    pid_t factory = session->OwnerOf(busName ? busName : "");
    g_free(busName);
    ASSERT_GT(factory, 0);
    // SIGSTOP leaves the factory's connection open but silent; SIGCONT below lets it go on so the
    // session can end.
    ASSERT_EQ(kill(factory, SIGSTOP), 0);
    std::string report;
    auto started = std::chrono::steady_clock::now();
    // The report's write is timed, and the main context is watched meanwhile.
    auto pause = LongestPause([&] { report = ReportOf(Line("1.2\tAfter\t"), 2006); });
    auto took = std::chrono::steady_clock::now() - started;
    kill(factory, SIGCONT);
    ExpectServiceGone(report);
    EXPECT_NE(report.find("did not answer in time"), std::string::npos) << report;
    EXPECT_NE(report.find("may have been written"), std::string::npos) << report;
    // The limit, the ping that asks whether the service lives, and a margin.
    EXPECT_LT(took, 1s + desktopcal::kAnswerLimit + 2s);
    // The program's own events went on being handled: no gap reached 200 ms.
    EXPECT_LT(pause, 200ms);
}

}  // namespace
