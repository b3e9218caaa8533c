// The boring log drawn with every part filled (title, header table, column headings, depth and
// elevation scale, layers, groundwater, samples with and without a shape, SPT curve with labels on
// both sides of their points, TCR/RQD bars), held pixel for pixel against the picture in
// reference/boring_log.png. A change to the drawing code that is meant to change nothing must leave
// that picture as it is.
//
// After a change that is meant to change the picture, write the new reference with
//   BORVANE_LITHMERE_REFERENCE=$PWD/tests/outside/lithmere/reference/boring_log.png build/tests/BoringLogPictureTest
// and look at it before committing it.
#include "outside/lithmere/Lithmere.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace lithmere;

namespace {

LogData FilledLog()
{
    LogData d;
    d.header = ParseHeader(QStringLiteral(
        "P0142|12.5|20.5|451020.1|203512.35|37.5665|126.978|한강 교량 지반조사|국토교통부|3.2|BH-1|2007-05-16|"
        "김감독|이시추|회전수세식|YBM-1|6|서울특별시 종로구  세종로 1"));
    d.layers = ParseLayers(QStringLiteral(
        "0|1.5|매립토|1|갈색|자갈 섞인 모래, 느슨함^1.5|6|실트질 모래|2|암갈색|중간 조밀, 습윤^"
        "6|11|풍화토|3|담황갈색|실트질 모래로 분해됨, 조밀^11|16.5|풍화암|4|갈흑색|절리 발달^16.5|20.5|연암|5|회색|균열 많음^"),
        5);
    d.samples = ParseSamples(QStringLiteral(
        "P0142CB001S01|1|1.45|0000|SPT^P0142CB001S02|3|3.8|0000|UD^P0142CB001S03|4.5|4.95|0000|SPT^"
        "P0142CB001S04|7.5|7.95|0000|SPT^P0142CB001S05|13|14|0000|CORE^P0142CB001S06|9|9.45|0000|^"),
        6);
    d.spt = ParseSpt(QStringLiteral("1.5|4^3|9^4.5|14^6|22^7.5|31^9|45^10.5|50^"), 7);
    d.rqd = ParseRqd(QStringLiteral("13|20|65^14.5|35|80^16.5|55|90^18.5|70|95^20.5|80|100^"), 5);
    return d;
}

// The log drawn into an area that does not start at the picture's corner.
QImage RenderFilledLog()
{
    QImage image(QSize(680, 940), QImage::Format_RGB32);
    image.fill(QColor(250, 240, 200));
    QPainter painter(&image);
    PaintBoringLog(painter, QRect(20, 20, 640, 900), FilledLog());
    painter.end();
    return image;
}

TEST(BoringLogPicture, EveryPartFilledIsDrawnAsTheReference)
{
    const LogData d = FilledLog();
    // Every part of the log has something to draw.
    ASSERT_EQ(d.layers.size(), 5u);
    ASSERT_EQ(d.samples.size(), 6u);
    ASSERT_TRUE(d.samples.back().shape.isEmpty());
    ASSERT_EQ(d.spt.size(), 7u);
    ASSERT_EQ(d.rqd.size(), 5u);
    ASSERT_TRUE(d.header.hasElevation && d.header.hasWaterLevel && d.header.hasTotalDepth);

    const QImage drawn = RenderFilledLog();
    const QString write = qEnvironmentVariable("BORVANE_LITHMERE_REFERENCE");
    if (!write.isEmpty()) {
        ASSERT_TRUE(drawn.save(write, "PNG")) << write.toStdString();
        GTEST_SKIP() << "reference written to " << write.toStdString();
    }

    const QImage reference = QImage(QStringLiteral(":/lithmere/boring_log.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(drawn.size(), reference.size());
    long differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
    if (differing != 0) {
        const QString kept = QDir::temp().filePath(QStringLiteral("boring_log_drawn.png"));
        drawn.save(kept, "PNG");
        ADD_FAILURE() << differing << " pixels differ from the reference, the first at (" << first.x() << ", "
                      << first.y() << "); the drawn log is in " << kept.toStdString();
    }
}

}  // namespace
