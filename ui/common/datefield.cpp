// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/datefield.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace zlv {
namespace {

const QString DateFormat = u"dd.MM.yyyy"_s;

// A date field that takes a typed date as it is typed. Qt's own field reads
// each part on its own against the others shown at the moment, so that
// "08.02.2027" typed over a January date comes out as another day. Here
// each digit goes over the one at the cursor, the dots are stepped over,
// a dot typed after one digit makes it "08", and the text counts once it
// is a whole date.
class TypedDateEdit final : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString typed = event->text();
        const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (plain && typed.size() == 1 && (typed[0].isDigit() || isSeparator(typed[0]))) {
            type(typed[0]);
            event->accept();
            return;
        }
        m_typedInPart = 0;
        QDateEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        m_typedInPart = 0;
        QDateEdit::focusInEvent(event);
    }

    QValidator::State validate(QString &input, int &) const override
    {
        if (QDate::fromString(input, DateFormat).isValid())
            return QValidator::Acceptable;
        return isDateShaped(input) ? QValidator::Intermediate : QValidator::Invalid;
    }

    void fixup(QString &) const override { }

    QDateTime dateTimeFromText(const QString &text) const override
    {
        return QDateTime(QDate::fromString(text, DateFormat), time());
    }

private:
    static bool isSeparator(QChar c) { return c == u'.' || c == u',' || c == u'/' || c == u'-'; }

    // "dd.MM.yyyy" with any digits.
    static bool isDateShaped(const QString &text)
    {
        if (text.size() != DateFormat.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (DateFormat[i] == u'.' ? text[i] != u'.' : !text[i].isDigit())
                return false;
        return true;
    }

    void type(QChar c)
    {
        QLineEdit *edit = lineEdit();
        QString text = edit->text();
        if (!isDateShaped(text))
            return;
        qsizetype at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (isSeparator(c)) {
            // Right after a part filled up the dot was stepped over already.
            if (m_typedInPart == 0 && at > 0 && text[at - 1] == u'.')
                return;
            if (m_typedInPart == 1 && at < text.size() && text[at] != u'.') {
                text[at] = text[at - 1];
                text[at - 1] = u'0';
                ++at;
            }
            const qsizetype dot = text.indexOf(u'.', at);
            if (dot < 0)
                return;
            at = dot + 1;
            m_typedInPart = 0;
        } else {
            while (at < text.size() && text[at] == u'.')
                ++at;
            if (at >= text.size())
                return;
            text[at++] = c;
            ++m_typedInPart;
            if (at < text.size() && text[at] == u'.') {
                ++at;
                m_typedInPart = 0;
            }
        }
        // Qt's field reads the part the cursor leaves and would take back a
        // text that is no whole date yet: the text is set quietly, and a
        // whole date is taken as the field's date.
        {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
        if (const QDate typed = QDate::fromString(text, DateFormat); typed.isValid())
            setDate(typed);
        const QSignalBlocker quiet(edit);
        edit->setCursorPosition(int(at));
    }

    int m_typedInPart = 0; // digits typed into the part at the cursor
};

} // namespace

QDateEdit *createDateField(const QString &name, const QDate &date, QWidget *parent)
{
    auto *field = new TypedDateEdit(date, parent);
    field->setObjectName(name);
    field->setCalendarPopup(true);
    field->setDisplayFormat(DateFormat);
    field->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    return field;
}

} // namespace zlv
