// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <memory>
#include <string>

#include "outlook/desktopcal/GLibRef.h"

namespace desktopcal {

// The reply to one asynchronous call of the service, waited for on the calling thread's
// main context. That context is also the window's (Qt's dispatcher on Linux is GLib's), so
// the window repaints and Cancel acts while a calendar takes its time. The wait ends with
// the reply or, at the latest, when the limit runs out: then the call is cancelled.
//
//     Reply reply(limit);
//     e_cal_client_create_object(client, ..., reply.Cancellable(), Reply::Done, reply.Tag());
//     GAsyncResult* result = reply.Wait();
//
// A reply left behind by a wait that ran out still arrives later; it finds its state alive.
class Reply {
  public:
    explicit Reply(std::chrono::milliseconds limit);
    ~Reply();
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;

    GCancellable* Cancellable() const;
    // The callback and its data for the asynchronous call; every Tag() must reach Done once.
    static void Done(GObject* source, GAsyncResult* result, gpointer tag);
    gpointer Tag();

    // Handles the context's events until the reply is there or the limit has run out, and
    // gives the result for the call's _finish (the call has been cancelled by then when
    // TimedOut()).
    GAsyncResult* Wait();
    bool TimedOut() const;
    // Ends the wait early, for `why`; may be called from any thread.
    void Stop(const std::string& why);
    // Why the wait was stopped; empty when it was not.
    std::string Stopped() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace desktopcal
