// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of a calendar's address for the command line's --import and
// the sync for --sync, on Qt Network and the keyring.

#include "app/modules.h"
#include "caldav/syncnow.h"
#include "importer/feedsource.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT zlv::import::FeedReaderFunction zlvFeedReader()
{
    static_assert(std::is_same_v<decltype(&zlvFeedReader), zlv::FeedReaderEntry>);
    return &zlv::import::fetchFeed;
}

extern "C" Q_DECL_EXPORT zlv::caldav::SyncRunner zlvSyncRunner()
{
    static_assert(std::is_same_v<decltype(&zlvSyncRunner), zlv::SyncRunnerEntry>);
    return &zlv::caldav::syncNow;
}
