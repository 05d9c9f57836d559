// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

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

// The answer of a dialog that only shows something and is closed.
struct Shown
{ };

// The file dialogs, the message boxes and each feature's own dialog; tests
// answer them through a scripted stand-in instead of a person.
//
// A feature's dialog is asked a question of the feature's own type, which
// names what it answers as Question::Answer:
//     struct WeekTypeQuestion { WeekAnchor current; QDate today; using Answer = WeekAnchor; };
//     if (const auto chosen = dialogs.ask(window, WeekTypeQuestion {stored, today})) ...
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
    // A modal box with the warning icon and one OK button: the command was
    // done, but not all of it.
    virtual void showWarning(QWidget *parent, const QString &caption, const QString &text) = 0;

    // The feature's dialog for the question: its answer, or nothing when the
    // student cancels. What the dialog itself throws comes through.
    template<typename Question>
    std::optional<typename Question::Answer> ask(QWidget *parent, const Question &question)
    {
        std::optional<typename Question::Answer> answer;
        askQuestion(parent, typeid(Question), &question, &answer);
        return answer;
    }

protected:
    // question points at a question of that type, answer at the
    // std::optional of its Answer, to be filled.
    virtual void askQuestion(QWidget *parent, const std::type_info &type, const void *question, void *answer)
        = 0;
};

// Dialogs whose features' dialogs are looked up by their question's type.
class DialogTable : public Dialogs
{
public:
    // asker(parent, question) gives a std::optional<Question::Answer>.
    template<typename Question, typename Asker> void add(Asker asker)
    {
        m_askers[std::type_index(typeid(Question))]
            = [asker](QWidget *parent, const void *question, void *answer) {
                  *static_cast<std::optional<typename Question::Answer> *>(answer)
                      = asker(parent, *static_cast<const Question *>(question));
              };
    }

protected:
    // A question no dialog answers is a fault of the program: it throws.
    void askQuestion(
        QWidget *parent, const std::type_info &type, const void *question, void *answer) override;

private:
    std::unordered_map<std::type_index, std::function<void(QWidget *, const void *, void *)>> m_askers;
};

} // namespace zlv
