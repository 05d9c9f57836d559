// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of a calendar's address for the command line's --import, on Qt
// Network.

#include "app/modules.h"
#include "importer/feedsource.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT zlv::import::FeedReaderFunction zlvFeedReader()
{
    static_assert(std::is_same_v<decltype(&zlvFeedReader), zlv::FeedReaderEntry>);
    return &zlv::import::fetchFeed;
}
