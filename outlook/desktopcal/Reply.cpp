// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/desktopcal/Reply.h"

#include <mutex>

namespace desktopcal {

// Shared between the Reply and each outstanding Tag, so a reply arriving after the Reply is gone
// still has somewhere to land.
struct Reply::State {
    Ref<GCancellable> cancellable{g_cancellable_new()};
    Ref<GAsyncResult> result;
    // Timers attach to the thread-default context of the constructing thread, which Wait also
    // iterates.
    GMainContext* context = g_main_context_ref_thread_default();
    GSource* timer = nullptr;
    bool timedOut = false;
    bool givenUp = false;
    mutable std::mutex mutex;
    std::string stopped;

    ~State() {
        StopTimer();
        g_main_context_unref(context);
    }
    void StopTimer() {
        if (!timer)
            return;
        g_source_destroy(timer);
        g_source_unref(timer);
        timer = nullptr;
    }
    void StartTimer(std::chrono::milliseconds limit, GSourceFunc expired) {
        StopTimer();
        timer = g_timeout_source_new(static_cast<guint>(limit.count()));
        // The callback gets the raw State; the timer is destroyed with the State, so it cannot
        // fire afterwards.
        g_source_set_callback(timer, expired, this, nullptr);
        g_source_attach(timer, context);
    }
};

namespace {

// A cancelled call normally answers at once; one that does not is given up this much later
// and its reply, when it comes, is dropped.
constexpr std::chrono::milliseconds kGrace{1000};

}  // namespace

Reply::Reply(std::chrono::milliseconds limit) : state_(std::make_shared<State>()) {
    state_->StartTimer(limit, [](gpointer data) -> gboolean {
        auto* state = static_cast<State*>(data);
        state->timedOut = true;
        // The grace timer replaces the limit timer, and when it fires, Wait stops waiting for a
        // reply.
        state->StartTimer(kGrace, [](gpointer late) -> gboolean {
            static_cast<State*>(late)->givenUp = true;
            return G_SOURCE_REMOVE;
        });
        g_cancellable_cancel(state->cancellable.get());
        return G_SOURCE_REMOVE;
    });
}

Reply::~Reply() = default;

GCancellable* Reply::Cancellable() const {
    return state_->cancellable.get();
}

gpointer Reply::Tag() {
    // A heap copy of the shared pointer for the async call's user data; Done takes it back and
    // deletes it.
    return new std::shared_ptr<State>(state_);
}

void Reply::Done(GObject* /*source*/, GAsyncResult* result, gpointer tag) {
    std::unique_ptr<std::shared_ptr<State>> state(static_cast<std::shared_ptr<State>*>(tag));
    (*state)->result.reset(G_ASYNC_RESULT(g_object_ref(result)));
}

GAsyncResult* Reply::Wait() {
    // Blocks in the context until a result arrives or the grace period ends, and returns null in
    // the latter case.
    while (!state_->result && !state_->givenUp)
        g_main_context_iteration(state_->context, TRUE);
    state_->StopTimer();
    return state_->result.get();
}

bool Reply::TimedOut() const {
    return state_->timedOut;
}

void Reply::Stop(const std::string& why) {
    {
        std::lock_guard lock(state_->mutex);
        // Only the first reason is kept, and later calls do nothing.
        if (!state_->stopped.empty())
            return;
        state_->stopped = why;
    }
    g_cancellable_cancel(state_->cancellable.get());
    // Wakes a Wait blocked in g_main_context_iteration so it sees the cancelled call's reply.
    g_main_context_wakeup(state_->context);
}

std::string Reply::Stopped() const {
    std::lock_guard lock(state_->mutex);
    return state_->stopped;
}

}  // namespace desktopcal
