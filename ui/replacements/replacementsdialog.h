#pragma once

#include "storage/programsettings.h"

#include "ui/common/services.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <optional>

class QButtonGroup;
class QCalendarWidget;
class QFrame;
class QListWidget;
class QPushButton;

namespace zlv {

// "Замены": records up to 30 date replacements and writes them all into the
// section "zam" of the settings file on "ОК". It starts with the entries
// stored, so that "ОК" keeps what earlier runs recorded. Closing only hides
// it, so the table and the list last for the whole run.
class TForm4 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TForm4)

public:
    static constexpr int Capacity = ProgramSettings::ReplacementCapacity;

    explicit TForm4(const Services &services, QWidget *parent = nullptr);

    // The table and the list as "zam" holds them now: every entry in its
    // place, the next "Заменить" after the last one filled. An entry that
    // cannot be read keeps its place and is written back as it was.
    void readStored();

    // The date text of the list and of the settings file: the Russian short
    // form, whatever the system's locale, so that the entries read back.
    static QString dateText(const QDate &date);

protected:
    // Entries changed in the file since this dialog last read or wrote them
    // (by "Переносы и праздники…") are taken over when it is shown again.
    void showEvent(QShowEvent *event) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();

    void createControls();
    void addLine(const Replacement &replacement);
    void showFullness();
    void chainTabOrder();
    bool isFull() const { return NextReplacement > Capacity; }

    Services m_services;
    std::array<Replacement, Capacity> Replacements {};
    std::array<std::optional<StoredReplacement>, Capacity> m_unreadable {};
    QList<StoredReplacement> m_known; // "zam" as last read or written here
    quint16 NextReplacement = 1;

    QListWidget *ListBox1 = nullptr;
    QButtonGroup *dayGroup = nullptr;
    QButtonGroup *parityGroup = nullptr;
    QCalendarWidget *cal1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QFrame *Panel1 = nullptr;
};

} // namespace zlv
