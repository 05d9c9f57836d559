// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/timetabledocument.h"
#include "model/lesson.h"
#include "ui/common/services.h"
#include "ui/common/unsavedtimetable.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zlv {

class Dialogs;
struct FileDialogRequest;

// The schedule editor: both weeks of the timetable and the six start times
// as entry fields, loaded from and saved to a schedule file of the user's
// choice. Created hidden; closing it only hides it, so the fields keep their
// texts for the whole run.
class TForm2 final : public QWidget, public UnsavedTimetable
{
    Q_OBJECT

public:
    // Shown first, the editor holds the timetable in use (services.timetable);
    // while none was opened, it starts with placeholders.
    explicit TForm2(const Services &services, QWidget *parent = nullptr);

    // Event handlers. They throw on failure; their connections run them
    // through connectHandler, which shows the standard error box.

    // Save: writes the 222 field texts to a file of the user's choice.
    void Button1Click();
    // Load: fills the 222 fields from a file of the user's choice.
    void Button2Click();
    // Close: hides the window.
    void Button3Click();
    // "Семестр…", offered while weeks of the term are typed and no term is set.
    void TermClick();
    // The user ticked or cleared every-week box number 1..36: the numerator
    // row is copied into the denominator row, or that row is reset.
    void CheckBoxClick(int number);

    // An imported timetable, in place of the shown schedule file the first
    // showing would load; the every-week boxes stay as they are, as after Load.
    void holdUnsaved(
        const ScheduleValues &values, const TimetableExtras &extras, const QString &offeredPath) override;
    // Every field's text against what was last loaded or saved.
    bool hasUnsavedChanges() const override;
    bool settleUnsaved(QWidget *asker) override;
    void keepForRecovery() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct LessonRow
    {
        QLineEdit *Subject = nullptr;
        QComboBox *Kind = nullptr;
        QLineEdit *Room = nullptr;
        QCheckBox *EveryWeek = nullptr; // numerator rows only
        QLineEdit *Teacher = nullptr;
        QLineEdit *Weeks = nullptr;
    };

    void buildWeekPages();
    QWidget *buildDayPage(int parity, int day);
    void buildStartTimes();
    void buildButtons();
    void setUpFocusOrder();
    QList<QWidget *> dayFocusOrder(int parity, int day) const;
    QList<QWidget *> detailsFocusOrder(int parity, int day) const;

    LessonRow &row(int parity, int day, int lesson) { return m_rows[parity - 1][day - 1][lesson - 1]; }
    const LessonRow &row(int parity, int day, int lesson) const
    {
        return m_rows[parity - 1][day - 1][lesson - 1];
    }
    QString chooseFile(QString (Dialogs::*ask)(QWidget *, const FileDialogRequest &), QStringView title,
        QString &lastChosen);
    ScheduleValues fieldTexts() const;
    void setFieldTexts(const ScheduleValues &values);
    // The teachers and weeks typed; throws UserError naming a weeks text that does not read.
    TimetableDocument::Details fieldDetails() const;
    void setFieldDetails(const TimetableExtras &extras);
    // Whether weeks of the term are typed while no term is set: the editor says so.
    void weeksChanged();

    void startFromShownFile();
    // A window made wider than its layout: the subject, room and teacher
    // columns share the extra width, the columns after them move along.
    void stretchColumns(int wider);
    // Save: false when no file was chosen.
    bool save();
    // Every field's text: the 222 values, then each row's teacher and weeks.
    QStringList allTexts() const;
    // What the fields hold now counts as saved.
    void markSaved();

    Services m_services;
    bool m_shownBefore = false;
    QString m_openPath = QStringLiteral("zlv.zlv");
    QString m_savePath = QStringLiteral("Zlv.zlv");
    QStringList m_savedTexts; // as last loaded or saved
    bool m_heldUnsaved = false; // an imported timetable, never saved
    QStringList m_keptForRecovery; // what went to the recovery file as the session ended
    QSize m_openedSize; // kept again only when the student changed it

    QTabWidget *m_weekPages = nullptr;
    std::array<QTabWidget *, ParityCount> m_dayPages {};
    std::array<std::array<std::array<LessonRow, LessonCount>, DayCount>, ParityCount> m_rows {};
    std::array<QLineEdit *, LessonCount> m_startTimes {};
    std::array<QPushButton *, 3> m_buttons {}; // Button1 .. Button3
    QLabel *m_weeksNeedTerm = nullptr;
    QPushButton *m_termButton = nullptr;
};

} // namespace zlv
