// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autostart.h"

#include "storage/fileerror.h"
#include "storage/safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace zlv::autostart {
namespace {

// An argument of Exec: quoted, with the characters the quoting reserves
// escaped, then escaped once more as a string value of the entry.
QString execArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // Must run character by character before the outer quotes are added, or those would be
        // escaped too.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    // Comes last so that it also doubles the backslashes added above: a$b becomes "a\$b" and then
    // "a\\$b", and a single backslash in the path ends up as four.
    return quoted.replace(u"\\"_s, u"\\\\"_s);
}

// A string value of the entry: one line, backslashes escaped.
QString value(QString text)
{
    // Backslashes go first; done later, the step would double those that stand for line breaks,
    // and a reader would get a backslash and an "n" instead.
    return text.replace(u"\\"_s, u"\\\\"_s).replace(u"\n"_s, u"\\n"_s).replace(u"\r"_s, u"\\r"_s);
}

} // namespace

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + u"/autostart/io.github.zelovarika.Zelovarika.desktop"_s;
}

// A file that is missing or can't be opened counts as off. Trimming drops the line ending before
// the comparison.
bool isOn()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd())
        if (file.readLine().trimmed() == "Hidden=true")
            return false;
    return true;
}

// The program is quoted because Exec is split into arguments, and --minimized stays outside the
// quotes to be an argument of its own. Path is a plain string value, so quotes there would become
// part of the folder's name.
QByteArray entryText(const QString &program, const QString &folder)
{
    return (u"[Desktop Entry]\n"
            u"Type=Application\n"
            u"Name=ZELOVARIKA\n"
            u"Comment=Расписание числителя и знаменателя в области уведомлений\n"
            u"Exec="_s
        + execArgument(program) + u" --minimized\n"_s + u"Path="_s + value(folder)
        + u"\n"
          u"Icon=io.github.zelovarika.Zelovarika\n"
          u"Terminal=false\n"
          u"X-GNOME-Autostart-enabled=true\n"_s)
        .toUtf8();
}

void turnOn(const QString &program, const QString &folder)
{
    const QString path = entryPath();
    const QString dir = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, so turning on twice is no error.
    if (!QDir().mkpath(dir))
        throw UserError(u"Не удалось создать папку «"_s + dir + u"»: "_s + fileErrorReason(dir, errno));
    saveUserFile(path, entryText(program, folder));
}

void turnOff()
{
    QFile file(entryPath());
    // An entry that is already gone is the wanted result, not an error.
    if (file.exists() && !file.remove())
        throw UserError(u"Не удалось удалить файл «"_s + file.fileName() + u"»: "_s
            + fileErrorReason(file.fileName(), errno, file.errorString()));
}

} // namespace zlv::autostart
