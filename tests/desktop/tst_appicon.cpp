// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/appicon.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class AppIconTest : public QObject
{
    Q_OBJECT

private slots:
    void programIcon_drawnForEachSize_data();
    void programIcon_drawnForEachSize();
    void programIcon_answersAsAPlainIcon_data();
    void programIcon_answersAsAPlainIcon();
    void titleBarIcon_theSmallDrawingsAlone();
};

void AppIconTest::programIcon_drawnForEachSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void AppIconTest::programIcon_drawnForEachSize()
{
    QFETCH(int, size);
    // The resources live in the static library; a program that links it sees them.
    const QIcon icon = zlv::programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));

    const QImage drawn
        = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage source = QImage(u":/icons/zelovarika-%1.png"_s.arg(size))
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(drawn.size(), QSize(size, size));
    QCOMPARE(drawn, source); // the drawing made for this size, not a scaled one

    // A page shape on a clear ground: the corner is clear, the middle is not.
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(drawn.pixel(size / 2, size / 2)), 255);
}

void AppIconTest::programIcon_answersAsAPlainIcon_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    // Between two drawings, below the smallest, above the largest, not square.
    for (int size : {20, 23, 40, 100, 8, 300})
        QTest::newRow(qPrintable(QString::number(size))) << size << QIcon::Normal;
    QTest::newRow("disabled") << 22 << QIcon::Disabled;
    QTest::newRow("selected") << 50 << QIcon::Selected;
}

void AppIconTest::programIcon_answersAsAPlainIcon()
{
    QFETCH(int, size);
    QFETCH(QIcon::Mode, mode);
    // The drawings decoded at once into a plain icon, as the program once did.
    QIcon plain;
    const QDir folder(u":/icons"_s);
    for (const QString &name : folder.entryList({u"zelovarika-*.png"_s}, QDir::Files))
        plain.addPixmap(QPixmap(folder.filePath(name)));
    const QIcon icon = zlv::programIcon();

    const QSize asked(size, size * 3 / 4);
    QCOMPARE(icon.availableSizes(), plain.availableSizes());
    QCOMPARE(icon.actualSize(asked, mode), plain.actualSize(asked, mode));
    QCOMPARE(icon.pixmap(asked, 1.0, mode).toImage(), plain.pixmap(asked, 1.0, mode).toImage());
    QCOMPARE(icon.pixmap(QSize(size, size), 1.0, mode).toImage(),
        plain.pixmap(QSize(size, size), 1.0, mode).toImage());
}

void AppIconTest::titleBarIcon_theSmallDrawingsAlone()
{
    const QIcon full = zlv::programIcon();
    const QIcon small = zlv::titleBarProgramIcon();
    QList<QSize> expected;
    for (const QSize &size : full.availableSizes())
        if (size.width() <= zlv::TitleBarLargestSide)
            expected.append(size);
    QCOMPARE(small.availableSizes(), expected);
    QVERIFY(expected.size() < full.availableSizes().size());
    for (const QSize &size : expected)
        QCOMPARE(small.pixmap(size, 1.0).toImage(), full.pixmap(size, 1.0).toImage());
}

QTEST_MAIN(AppIconTest)
#include "tst_appicon.moc"
