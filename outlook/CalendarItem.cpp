// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/CalendarItem.h"

#include "outlook/calendar/Uid.h"

namespace outlook {

namespace {

// Close mode that drops unsaved changes; every other mode saves them.
constexpr int32_t olDiscard = 1;

}  // namespace

CalendarItem::CalendarItem(std::shared_ptr<calendar::Calendar> calendar)
    : calendar_(std::move(calendar)) {
    value_.uid = calendar::NewUid();
}

void CalendarItem::Save() {
    // The first successful Save adds the appointment under its UID and later ones replace it; if
    // the calendar call fails, both flags stay as they were.
    if (stored_)
        calendar_->Change(value_);
    else
        calendar_->Add(value_);
    stored_ = true;
    dirty_ = false;
}

void CalendarItem::Close(int32_t saveMode) {
    if (saveMode != olDiscard && dirty_)
        Save();
}

}  // namespace outlook
