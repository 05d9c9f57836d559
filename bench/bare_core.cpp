// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the command line: a bare Qt Core application that prints one
// JSON line, as a command prints its answer.

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QJsonObject line {{u"date"_s, u"2027-03-02"_s}, {u"parity"_s, 1}};
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
