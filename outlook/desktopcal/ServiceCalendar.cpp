// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/desktopcal/ServiceCalendar.h"

#include <cstdio>

#include "outlook/calendar/ICalendar.h"
#include "outlook/calendar/ItemKinds.h"
#include "outlook/desktopcal/Reply.h"
#include "outlook/desktopcal/Service.h"

namespace desktopcal {

namespace {

// The event of the appointment's iCalendar text, the same as the local store writes.
Ref<ICalComponent> EventOf(const calendar::Appointment& appointment) {
    // The appointment goes through the same iCalendar writer as the local store, and the text is
    // parsed back into a component; unparseable text gives null here and ends in the failure
    // below.
    Ref<ICalComponent> whole(
        i_cal_component_new_from_string(calendar::ToICalendar(appointment).c_str()));
    // Only the first VEVENT of the text is kept; any further event in it is not sent to the
    // service.
    Ref<ICalComponent> event(
        whole ? i_cal_component_get_first_component(whole.get(), I_CAL_VEVENT_COMPONENT) : nullptr);
    if (!event)
        throw rt::Failure(rt::kInvalidCall, "The appointment has no iCalendar form");
    return event;
}

// "20060101T000000Z": the service's queries name times in UTC.
std::string QueryTime(std::chrono::sys_days day) {
    // The time of day is always midnight UTC; the range in RangeQuery is widened by whole days to
    // make up for that.
    std::chrono::year_month_day ymd(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT000000Z", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

// Every event that may start in the range; a day more on each side, as an all-day event is
// placed in the service's own time zone. The caller keeps those that start in it.
std::string RangeQuery(rt::Date first, rt::Date last) {
    using std::chrono::days;
    // For first 2024-03-10 and last 2024-03-12 this asks from 20240309T000000Z to
    // 20240314T000000Z: the start of last+1 would already end the range, so +2 adds the spare day
    // after it.
    return "(occur-in-time-range? (make-time \"" + QueryTime(rt::ToSysDays(first) - days(1)) +
           "\") (make-time \"" + QueryTime(rt::ToSysDays(last) + days(2)) + "\"))";
}

// Each component is turned back into text and read by the same parser as the local store, so one
// component may give several appointments or none; StartsWithin drops what the widened query
// brought in beyond first..last.
std::vector<calendar::Appointment> AppointmentsOf(GSList* components, rt::Date first,
                                                  rt::Date last) {
    std::vector<calendar::Appointment> found;
    for (GSList* link = components; link; link = link->next) {
        // The GLib string is copied into a std::string so it can be freed at once.
        gchar* text = i_cal_component_as_ical_string(I_CAL_COMPONENT(link->data));
        std::string ical = TextOf(text);
        g_free(text);
        for (auto& appointment : calendar::FromICalendar(ical))
            if (calendar::StartsWithin(appointment, first, last))
                found.push_back(std::move(appointment));
    }
    return found;
}

}  // namespace

// The registry is asked at once, so a UID it does not have throws 76 here; the display name is
// kept for when the source disappears later.
ServiceCalendar::ServiceCalendar(std::shared_ptr<Service> service, std::string uid)
    : service_(std::move(service)), uid_(std::move(uid)) {
    name_ = TextOf(e_source_get_display_name(service_->Source(uid_).get()));
}

// Read afresh on each call so a rename in the service shows; the name from construction is the
// fallback once the source is gone.
std::string ServiceCalendar::Name() {
    Ref<ESource> source(e_source_registry_ref_source(service_->Registry(), uid_.c_str()));
    return source ? TextOf(e_source_get_display_name(source.get())) : name_;
}

// The group is the display name of the parent source; empty when there is no parent or the
// registry no longer has it.
std::string ServiceCalendar::GroupName() const {
    Ref<ESource> source(e_source_registry_ref_source(service_->Registry(), uid_.c_str()));
    const char* parent = source ? e_source_get_parent(source.get()) : nullptr;
    Ref<ESource> group(parent ? e_source_registry_ref_source(service_->Registry(), parent)
                              : nullptr);
    return group ? TextOf(e_source_get_display_name(group.get())) : "";
}

// A calendar "Team" whose parent is "Office" gives "Team (Office)"; without a group just "Team".
std::string ServiceCalendar::Title() {
    std::string group = GroupName();
    return group.empty() ? Name() : Name() + " (" + group + ")";
}

// Source throws 76 when the calendar was removed; a source of none of the four kinds ends in the
// type mismatch below.
int32_t ServiceCalendar::ItemType() {
    switch (KindOf(service_->Source(uid_, name_).get())) {
        case SourceKind::Calendar:
            return outlook::olAppointmentItem;
        case SourceKind::TaskList:
            return outlook::olTaskItem;
        case SourceKind::MemoList:
            return outlook::olNoteItem;
        case SourceKind::AddressBook:
            return outlook::olContactItem;
        case SourceKind::Other:
            break;
    }
    throw rt::Failure(rt::kTypeMismatch, Name() + " is neither a calendar nor a list");
}

namespace {

// What the server said when it last asked for a password.
std::string LastRefusal(ESource* source) {
    ESourceCredentialsReason reason = E_SOURCE_CREDENTIALS_REASON_UNKNOWN;
    gchar* certificate = nullptr;
    GTlsCertificateFlags errors{};
    GError* said = nullptr;
    // A failed call or an empty message leaves the default sentence; the certificate and the error
    // are freed either way.
    Deadline deadline(kAnswerLimit);
    std::string why = "it asks for a password";
    if (e_source_get_last_credentials_required_arguments_sync(
            source, &reason, &certificate, &errors, &said, deadline.Cancellable(), nullptr) &&
        said && said->message && *said->message)
        why = said->message;
    g_free(certificate);
    g_clear_error(&said);
    return why;
}

}  // namespace

// A calendar removed from the service stays open here and would take the event without
// complaint, into a calendar nobody sees any more: the registry is asked first.
ECalClient* ServiceCalendar::Client() {
    // The source is looked up only so that a removed calendar throws 76; the result is not used.
    // Calendar then reuses the open client or opens one within kAnswerLimit.
    service_->Source(uid_, name_);
    return service_->Calendar(uid_);
}

template <class Start, class Finish>
void ServiceCalendar::Call(ECalClient* client, Start start, Finish finish,
                           const std::string& pending) {
    // The wait is bounded by the service's write limit, 30 s unless SetWriteLimit changed it.
    Reply reply(service_->WriteLimit());
    // A server that asks for a password makes the service wait for one, which nobody here
    // will give: the call ends at once, in the server's words.
    Ref<ESource> source = service_->Source(uid_, name_);
    if (e_source_get_connection_status(source.get()) ==
        E_SOURCE_CONNECTION_STATUS_AWAITING_CREDENTIALS)
        throw rt::Failure(rt::kPermissionDenied, "The server of the calendar \"" + Name() +
                                                     "\" refused: " + LastRefusal(source.get()));
    // The handler's data is the address of this stack Reply, so it must be disconnected before
    // Call leaves.
    gulong asked = g_signal_connect(source.get(), "credentials-required",
                                    G_CALLBACK(&ServiceCalendar::CredentialsRequired), &reply);
    start(client, reply.Cancellable(), &Reply::Done, reply.Tag());
    GAsyncResult* result = reply.Wait();
    g_signal_handler_disconnect(source.get(), asked);
    ErrorSlot error;
    // A refusal is reported even when a result also came, since the call was stopped for it.
    if (std::string refused = reply.Stopped(); !refused.empty())
        throw rt::Failure(rt::kPermissionDenied,
                          "The server of the calendar \"" + Name() + "\" refused: " + refused);
    // A result counts as success only when it came within the limit and its finish reports no
    // error.
    if (!reply.TimedOut() && result && finish(client, result, &error))
        return;
    // A late error goes into a slot of its own and is dropped: the report below is then the
    // timeout, with `pending`.
    if (result && reply.TimedOut()) {
        // The answer may have come just as the limit ran out.
        ErrorSlot late;
        if (finish(client, result, &late))
            return;
    }
    // When no result came, `error` is still empty; FailureFor then reports the timeout, or
    // FailureOf's generic failure when there was none.
    throw service_->FailureFor(client, error.error, Name(), reply.TimedOut(), pending);
}

void ServiceCalendar::CredentialsRequired(ESource* /*source*/, int reason,
                                          const char* /*certificate*/, int /*errors*/,
                                          const GError* error, gpointer reply) {
    // Reason and errors arrive as plain ints from the signal; a missing message falls back to a
    // sentence chosen by the reason.
    std::string why = error && error->message ? error->message : "";
    if (why.empty())
        why = reason == E_SOURCE_CREDENTIALS_REASON_REJECTED ? "the password was not accepted"
                                                             : "it asks for a password";
    static_cast<Reply*>(reply)->Stop(why);
}

namespace {

// Passed as `pending`, so a write cut off by the limit is reported as possibly done.
constexpr const char* kMayBeWritten = "the appointment may have been written all the same";

}  // namespace

void ServiceCalendar::Add(const calendar::Appointment& appointment) {
    // Client comes first so a removed calendar is reported before the appointment is converted.
    ECalClient* client = Client();
    Ref<ICalComponent> event = EventOf(appointment);
    Call(
        client,
        [&](ECalClient* c, GCancellable* cancellable, GAsyncReadyCallback done, gpointer tag) {
            e_cal_client_create_object(c, event.get(), E_CAL_OPERATION_FLAG_NONE, cancellable, done,
                                       tag);
        },
        [](ECalClient* c, GAsyncResult* result, GError** error) {
            // The UID the service gives the new object is not needed and is freed.
            gchar* uid = nullptr;
            gboolean done = e_cal_client_create_object_finish(c, result, &uid, error);
            g_free(uid);
            return done;
        },
        kMayBeWritten);
}

void ServiceCalendar::Change(const calendar::Appointment& appointment) {
    ECalClient* client = Client();
    Ref<ICalComponent> event = EventOf(appointment);
    Call(
        client,
        [&](ECalClient* c, GCancellable* cancellable, GAsyncReadyCallback done, gpointer tag) {
            // E_CAL_OBJ_MOD_ALL applies the change to every instance of a recurring series.
            e_cal_client_modify_object(c, event.get(), E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                       cancellable, done, tag);
        },
        [](ECalClient* c, GAsyncResult* result, GError** error) {
            return e_cal_client_modify_object_finish(c, result, error);
        },
        kMayBeWritten);
}

std::vector<calendar::Appointment> ServiceCalendar::Find(rt::Date first, rt::Date last) {
    ECalClient* client = Client();
    std::string query = RangeQuery(first, last);
    // Filled by the finish lambda through its reference capture; when the call fails Call throws
    // and the list stays null.
    GSList* components = nullptr;
    Call(
        client,
        [&](ECalClient* c, GCancellable* cancellable, GAsyncReadyCallback done, gpointer tag) {
            e_cal_client_get_object_list(c, query.c_str(), cancellable, done, tag);
        },
        [&](ECalClient* c, GAsyncResult* result, GError** error) {
            return e_cal_client_get_object_list_finish(c, result, &components, error);
        },
        "");
    // Frees the list and each component after conversion, also when AppointmentsOf throws.
    std::unique_ptr<GSList, void (*)(GSList*)> owned(
        components, [](GSList* list) { g_slist_free_full(list, g_object_unref); });
    return AppointmentsOf(owned.get(), first, last);
}

void ServiceCalendar::Remove(const std::string& uid) {
    ECalClient* client = Client();
    Call(
        client,
        [&](ECalClient* c, GCancellable* cancellable, GAsyncReadyCallback done, gpointer tag) {
            // With no recurrence ID and E_CAL_OBJ_MOD_ALL the whole object with every instance is
            // removed.
            e_cal_client_remove_object(c, uid.c_str(), nullptr, E_CAL_OBJ_MOD_ALL,
                                       E_CAL_OPERATION_FLAG_NONE, cancellable, done, tag);
        },
        [](ECalClient* c, GAsyncResult* result, GError** error) {
            return e_cal_client_remove_object_finish(c, result, error);
        },
        "the appointment may have been removed all the same");
}

}  // namespace desktopcal
