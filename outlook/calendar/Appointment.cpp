// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/calendar/Appointment.h"

namespace calendar {

bool StartsWithin(const Appointment& appointment, rt::Date first, rt::Date last) {
    // Compares whole days only, so a start at 23:59 on `last` still counts.
    auto day = rt::ToSysDays(appointment.start);
    return rt::ToSysDays(first) <= day && day <= rt::ToSysDays(last);
}

}  // namespace calendar
