#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace zlv {

// What a file dialog is asked: its title, a filter in the form
// "Name|*.ext", and the file name offered first (a bare name or a full path).
struct FileDialogRequest
{
    QString title;
    QString filter;
    QString initialPath;
};

// The file dialogs and message boxes of the program; tests answer them
// through scripted stand-ins instead of a person.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // The chosen full path, or an empty text when the user cancels. The typed
    // name need not exist and gets no default extension.
    virtual QString openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // Replaces an existing file without asking.
    virtual QString saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // A modal box with the error icon and one OK button.
    virtual void showError(QWidget *parent, const QString &caption, const QString &text) = 0;
    // "Длительность занятия…": the minutes chosen, or nothing when cancelled.
    virtual std::optional<int> lessonLength(QWidget *parent, int minutes) = 0;
};

class WidgetDialogs final : public Dialogs
{
public:
    QString openFileName(QWidget *parent, const FileDialogRequest &request) override;
    QString saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    void showError(QWidget *parent, const QString &caption, const QString &text) override;
    std::optional<int> lessonLength(QWidget *parent, int minutes) override;
};

// "Name|*.a;*.b" as a Qt name filter, "Name (*.a *.b)".
QString qtNameFilter(const QString &filter);

} // namespace zlv
