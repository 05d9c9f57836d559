#pragma once

#include <QObject>

class QWidget;

namespace zlv::bench {

// The environment variable through which the start-up harness hands its
// children the moment it spawned them, in nanoseconds of CLOCK_BOOTTIME.
inline constexpr char kSpawnedAtVariable[] = "ZLV_BENCH_SPAWNED_AT";

// Nanoseconds of CLOCK_BOOTTIME now.
long long bootTimeNs();

// Prints the milliseconds since the process began (from the harness's
// timestamp, or else from /proc/self/stat), or since sinceNs (bootTimeNs)
// when given, and ends the process at once, so that its peak memory is the
// memory of this moment.
[[noreturn]] void reportAndExit(long long sinceNs = 0);

// Waits for the first frame of a window just shown: the first expose of its
// native window, which paints the widgets and flushes them to the screen.
// Once that is done, reports and ends the process (reportAndExit).
class FirstFrameWatch final : public QObject
{
public:
    explicit FirstFrameWatch(QWidget *window, long long sinceNs = 0);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    long long m_sinceNs;
    bool m_seen = false;
};

} // namespace zlv::bench
