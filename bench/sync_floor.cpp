// SPDX-License-Identifier: GPL-3.0-or-later
// The sync's floor: a minimal client that PUTs the given calendar objects
// into a collection over the network manager's kept-alive connections, as
// many at once as it keeps to one server, and prints the milliseconds from
// the first request to the last answer.
// Usage: zlv_sync_floor COLLECTION-URL USER PASSWORD BODIES-FILE
// BODIES-FILE: for each object its name, a line with its size, its bytes.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <cstdio>
#include <functional>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QFile file(args[4]);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QList<std::pair<QByteArray, QByteArray>> objects;
    while (!file.atEnd()) {
        const QByteArray name = file.readLine().trimmed();
        const qint64 size = file.readLine().trimmed().toLongLong();
        objects.append({name, file.read(size)});
    }
    const QUrl collection(args[1]);
    const QByteArray authorization = "Basic " + (args[2] + u':' + args[3]).toUtf8().toBase64();

    QNetworkAccessManager network;
    constexpr int Parallel = 6;
    int next = 0;
    int answered = 0;
    int failed = 0;
    QElapsedTimer clock;
    std::function<void()> send = [&] {
        const auto &[name, body] = objects[next++];
        QNetworkRequest request(collection.resolved(QUrl(QString::fromUtf8(name))));
        request.setRawHeader("Authorization", authorization);
        request.setRawHeader("If-None-Match", "*");
        request.setRawHeader("Content-Type", "text/calendar; charset=utf-8");
        QNetworkReply *reply = network.put(request, body);
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 != 2)
                ++failed;
            reply->deleteLater();
            if (++answered == objects.size())
                app.quit();
            else if (next < objects.size())
                send();
        });
    };
    clock.start();
    for (int i = 0; i < Parallel && next < objects.size(); ++i)
        send();
    if (!objects.isEmpty())
        app.exec();
    std::printf("%.2f\n", double(clock.nsecsElapsed()) / 1e6);
    return failed == 0 ? 0 : 1;
}
