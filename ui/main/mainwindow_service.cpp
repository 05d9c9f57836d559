// The "Сервис" menu: the additions to the specified program.

#include "ui/main/mainwindow.h"

#include "components/timesource.h"
#include "components/weekparity.h"
#include "storage/programsettings.h"
#include "ui/common/dialogs.h"
#include "ui/common/errorbox.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

struct ServiceCommand
{
    const char16_t *name;
    const char16_t *text;
    void (TForm1::*handler)();
};

constexpr ServiceCommand ServiceCommands[] = {
    {u"WeekType", u"&Чётность недель…", &TForm1::WeekTypeClick},
};

// Two anchors that are not set are both the built-in rule.
bool sameRule(const WeekAnchor &a, const WeekAnchor &b)
{
    if (!a.isSet() || !b.isSet())
        return a.isSet() == b.isSet();
    return a.monday == b.monday && a.parity == b.parity;
}

} // namespace

void TForm1::addServiceCommands(QMenu *service)
{
    for (const ServiceCommand &command : ServiceCommands) {
        QAction *action = service->addAction(QString::fromUtf16(command.text));
        action->setObjectName(QString::fromUtf16(command.name));
        connectHandler(m_services, this, action, &QAction::triggered, command.handler);
    }
}

void TForm1::WeekTypeClick()
{
    const ProgramSettings settings(*m_services.settings);
    const WeekAnchor stored = settings.weekAnchor();
    const std::optional<WeekAnchor> answer
        = m_services.dialogs->askWeekAnchor(this, stored, m_services.time->now().date());
    if (!answer)
        return;
    // The week is kept by its Monday, whichever of its days was named.
    const WeekAnchor chosen
        = answer->isSet() ? WeekAnchor {mondayOf(answer->monday), answer->parity} : WeekAnchor {};
    if (sameRule(chosen, stored))
        return;
    settings.setWeekAnchor(chosen);
    // Today's type is what the day view and every later day button show as
    // this week's word: it is worked out again at once, as at start-up.
    Button8Click();
}

} // namespace zlv
