#include "bench/firstframe.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include <unistd.h>

namespace zlv::bench {
namespace {

// When the process began, from the harness, or else from the kernel's own
// record (in clock ticks, so only to 10 ms).
long long startedAtNs()
{
    if (const char *spawned = std::getenv(kSpawnedAtVariable))
        return std::atoll(spawned);
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Field 22 counted from after the command name, which may hold blanks.
    std::size_t pos = text.rfind(')');
    for (int field = 2; field < 22 && pos != std::string::npos; ++field)
        pos = text.find(' ', pos + 1);
    const long long ticks = pos == std::string::npos ? 0 : std::atoll(text.c_str() + pos + 1);
    return ticks * (1000000000LL / sysconf(_SC_CLK_TCK));
}

} // namespace

long long bootTimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void reportAndExit(long long sinceNs)
{
    const double ms = double(bootTimeNs() - (sinceNs ? sinceNs : startedAtNs())) / 1e6;
    std::printf("%.3f\n", ms);
    std::fflush(stdout);
    _exit(0);
}

FirstFrameWatch::FirstFrameWatch(QWidget *window, long long sinceNs)
    : m_sinceNs(sinceNs)
{
    // show() has created the native window; its expose comes from the event loop.
    window->windowHandle()->installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && !m_seen && static_cast<QWindow *>(watched)->isExposed()) {
        m_seen = true;
        // The expose paints and flushes the widgets after this filter has
        // let it through; a queued call runs once all that is done.
        QMetaObject::invokeMethod(
            this, [this] { reportAndExit(m_sinceNs); }, Qt::QueuedConnection);
    }
    return false;
}

} // namespace zlv::bench
