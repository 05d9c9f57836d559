// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zlv {

// The system asks the program to end (SIGTERM when the session ends without
// a session manager that Qt speaks to, SIGHUP when its terminal goes): told
// through requested() inside the event loop, where the program may keep
// what is unsaved and quit. One watch per process; the signals' own
// handlers are back when it goes.
class TerminationWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationWatch)

public:
    explicit TerminationWatch(QObject *parent = nullptr);
    ~TerminationWatch() override;

signals:
    void requested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zlv
