// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/unsavedtimetable.h"

#include "ui/common/errorbox.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

// Names the recovery file beside a schedule file and puts the three questions about unsaved or
// saved timetables to the user. Each question goes through one modal helper, which returns the
// position of the button taken; the caller turns that position into its own choice, or into no
// answer for the last button. The order of the answers in a list must therefore match the cases
// that read it.
QString recoveryFileOf(const QString &scheduleFile)
{
    const QFileInfo schedule(scheduleFile);
    return schedule.absoluteDir().filePath(schedule.completeBaseName() + u"-несохранённое.zlv"_s);
}

namespace {

struct Answer
{
    QString text;
    QMessageBox::ButtonRole role;
};

// Asks with the answers given, the first the default and the last the one
// Escape and closing the box give; returns the index of the one taken.
qsizetype askWith(QWidget *parent, const QString &text, std::initializer_list<Answer> answers)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton, parent);
    QList<QPushButton *> buttons;
    for (const Answer &answer : answers)
        buttons << box.addButton(answer.text, answer.role);
    // The list must hold at least one answer, since first() and last() need an element.
    box.setDefaultButton(buttons.first());
    box.setEscapeButton(buttons.last());
    box.exec();
    const qsizetype taken = buttons.indexOf(static_cast<QPushButton *>(box.clickedButton()));
    // A clicked button that is not in the list gives -1, which counts as the last answer: with
    // three buttons the result is 2.
    return taken < 0 ? buttons.size() - 1 : taken;
}

} // namespace

std::optional<UnsavedChoice> askUnsavedChanges(QWidget *parent, const UnsavedChangesQuestion &)
{
    switch (askWith(parent, u"Сохранить изменения в расписании?"_s,
        {{u"Сохранить"_s, QMessageBox::AcceptRole}, {u"Не сохранять"_s, QMessageBox::DestructiveRole},
            {u"Отмена"_s, QMessageBox::RejectRole}})) {
    case 0:
        return UnsavedChoice::Save;
    case 1:
        return UnsavedChoice::Discard;
    default:
        return std::nullopt;
    }
}

std::optional<Shown> askOpenSaved(QWidget *parent, const OpenSavedQuestion &question)
{
    const qsizetype taken = askWith(parent,
        u"Расписание сохранено в файл %1. Открыть его в главном окне?"_s.arg(
            QDir::toNativeSeparators(question.path)),
        {{u"Открыть это расписание"_s, QMessageBox::AcceptRole}, {u"Не сейчас"_s, QMessageBox::RejectRole}});
    // Shown carries no details here; its presence alone means yes.
    return taken == 0 ? std::optional(Shown {}) : std::nullopt;
}

std::optional<RecoveryChoice> askRecovery(QWidget *parent, const RecoveryQuestion &question)
{
    // Both values go into one arg() call, so a "%1" inside the path is not replaced in turn.
    switch (askWith(parent,
        u"Когда сеанс завершался %1, в редакторе оставались несохранённые изменения расписания. "
        u"Они сохранены в файл %2. Открыть их в редакторе?"_s.arg(
            QLocale().toString(question.saved, u"dd.MM.yyyy HH:mm"_s),
            QDir::toNativeSeparators(question.path)),
        {{u"Открыть в редакторе"_s, QMessageBox::AcceptRole}, {u"Удалить"_s, QMessageBox::DestructiveRole},
            {u"Позже"_s, QMessageBox::RejectRole}})) {
    case 0:
        return RecoveryChoice::Open;
    // The choice is only reported; the file itself is not touched here.
    case 1:
        return RecoveryChoice::Remove;
    default:
        return std::nullopt;
    }
}

} // namespace zlv
