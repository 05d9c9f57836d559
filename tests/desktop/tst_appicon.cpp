#include "ui/common/appicon.h"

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

QTEST_MAIN(AppIconTest)
#include "tst_appicon.moc"
