// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/unsavedtimetable.h"

#include "ui/common/errorbox.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QString recoveryFileOf(const QString &scheduleFile)
{
    const QFileInfo schedule(scheduleFile);
    return schedule.absoluteDir().filePath(schedule.completeBaseName() + u"-несохранённое.zlv"_s);
}

std::optional<UnsavedChoice> askUnsavedChanges(QWidget *parent, const UnsavedChangesQuestion &)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), u"Сохранить изменения в расписании?"_s,
        QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(u"Сохранить"_s, QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(u"Не сохранять"_s, QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(u"Отмена"_s, QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChoice::Save;
    if (box.clickedButton() == discard)
        return UnsavedChoice::Discard;
    return std::nullopt;
}

std::optional<Shown> askOpenSaved(QWidget *parent, const OpenSavedQuestion &question)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(),
        u"Расписание сохранено в файл %1. Открыть его в главном окне?"_s.arg(
            QDir::toNativeSeparators(question.path)),
        QMessageBox::NoButton, parent);
    QPushButton *open = box.addButton(u"Открыть это расписание"_s, QMessageBox::AcceptRole);
    QPushButton *later = box.addButton(u"Не сейчас"_s, QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(later);
    box.exec();
    return box.clickedButton() == open ? std::optional(Shown {}) : std::nullopt;
}

std::optional<RecoveryChoice> askRecovery(QWidget *parent, const RecoveryQuestion &question)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(),
        u"Когда сеанс завершался %1, в редакторе оставались несохранённые изменения расписания. "
        u"Они сохранены в файл %2. Открыть их в редакторе?"_s.arg(
            QLocale().toString(question.saved, u"dd.MM.yyyy HH:mm"_s),
            QDir::toNativeSeparators(question.path)),
        QMessageBox::NoButton, parent);
    QPushButton *open = box.addButton(u"Открыть в редакторе"_s, QMessageBox::AcceptRole);
    QPushButton *remove = box.addButton(u"Удалить"_s, QMessageBox::DestructiveRole);
    QPushButton *later = box.addButton(u"Позже"_s, QMessageBox::RejectRole);
    box.setDefaultButton(open);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == open)
        return RecoveryChoice::Open;
    if (box.clickedButton() == remove)
        return RecoveryChoice::Remove;
    return std::nullopt;
}

} // namespace zlv
