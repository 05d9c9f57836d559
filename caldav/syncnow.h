// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exporters/syncjob.h"

namespace zlv::caldav {

// Runs the sync while the caller waits, the password from
// ZELOVARIKA_CALDAV_PASSWORD or else the keyring. Throws UserError when no
// password is to be had.
SyncOutcome syncNow(const SyncJob &job);

} // namespace zlv::caldav
