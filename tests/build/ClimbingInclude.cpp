// SPDX-License-Identifier: GPL-3.0-or-later
// Built only by the layering check: the outlook library stands below the services, so this
// include must not be found.
#include "services/modErroHandling.h"
