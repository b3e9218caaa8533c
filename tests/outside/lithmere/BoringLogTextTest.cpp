// The texts of a boring log with real-length names, at the sizes the log is seen at: each of a size
// read on a screen, inside the log, the header's values whole and apart, the depth scale's labels
// inside the body (the last one, at the body's bottom line, was cut in half by it).
//
// With BORVANE_SCREENSHOT_DIR set, the log is also saved there at each size (real_log_<w>x<h>.png).
#include "outside/lithmere/Lithmere.h"

#include <QDir>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>
#include <gtest/gtest.h>

using namespace lithmere;

namespace {

// A paint device that keeps every run of text drawn on it: its text, its font's pixel size and the box
// its glyphs take (from the ascent above the baseline to the descent below it). Nothing else is kept.
class TextRecorder : public QPaintDevice {
public:
    struct Run {
        QString text;
        int pixelSize = 0;
        QRectF box;
    };

    explicit TextRecorder(const QSize& size) : size_(size), engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Run> runs;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            device_.runs.push_back({item.text(), item.font().pixelSize(),
                                    QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& device_;
    };

    QSize size_;
    mutable Engine engine_;
};

// A borehole as users name theirs: a 76-character project, a hole named after its structure, a ground
// elevation that puts the bottom of the scale at "-12.65".
LogData RealLog()
{
    LogData d;
    d.header = ParseHeader(QStringLiteral(
        "P0142|2.35|15|451020.1|203512.35|37.5665|126.978|"
        "서해선 복선전철 제3공구 교량기초 및 터널 갱구부 지반조사 용역 (2007년도 실시설계 단계, 추가 시추조사와 현장·실내시험 모두 포함)|"
        "국가철도공단 수도권본부|3.2|BB-1 (P1 교각 기초)|2007-05-16|김감독|이시추|회전수세식|YBM-1|6|"
        "충청남도 당진시 송악읍 복운리 산 12-3"));
    d.layers = ParseLayers(QStringLiteral("0|1.5|SM|매립토층|갈색|자갈 섞인 실트질 모래, 느슨함^1.5|6|ML|충적토층|암갈색|중간 조밀, 습윤^"
                                          "6|11|SM|풍화토층|담황갈색|실트질 모래로 분해됨, 조밀^11|15|WR|풍화암층|갈흑색|절리 발달^"),
                           4);
    d.samples = ParseSamples(QStringLiteral("P0142BB001S01|1|1.45|0000|SPT^P0142BB001S02|3|3.8|0000|UD^"
                                            "P0142BB001S03|4.5|4.95|0000|SPT^P0142BB001S04|12|13|0000|NX^"),
                             4);
    d.spt = ParseSpt(QStringLiteral("1.5|4^3|9^4.5|14^6|22^7.5|31^9|45^10.5|50^"), 7);
    d.rqd = ParseRqd(QStringLiteral("12|20|65^13.5|35|80^15|55|90^"), 3);
    return d;
}

QString WithoutBlanks(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

TEST(BoringLogText, EveryTextIsReadableWholeAndInsideAtTheSizesTheLogIsSeenAt)
{
    const LogData log = RealLog();
    ASSERT_EQ(log.header.projectName.size(), 76);
    // The window the program opens, that window on a 768-line screen, a saved picture.
    for (const QSize size : {QSize(640, 800), QSize(640, 660), QSize(900, 1300)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        const QRect area(QPoint(0, 0), size);
        TextRecorder recorder(size);
        {
            QPainter painter(&recorder);
            PaintBoringLog(painter, area, log);
        }
        if (const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QImage picture(size, QImage::Format_RGB32);
            QPainter painter(&picture);
            PaintBoringLog(painter, area, log);
            painter.end();
            ASSERT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(picture.save(QStringLiteral("%1/real_log_%2x%3.png").arg(folder).arg(size.width()).arg(size.height())));
        }
        const QRectF body = BoringLogBody(area, log);
        ASSERT_FALSE(body.isEmpty());
        ASSERT_FALSE(recorder.runs.empty());

        QString drawn;
        std::vector<const TextRecorder::Run*> header;
        for (const TextRecorder::Run& run : recorder.runs) {
            const std::string what = run.text.toStdString();
            drawn += run.text;
            EXPECT_GE(run.pixelSize, 11) << what;
            EXPECT_TRUE(QRectF(area).adjusted(-0.5, -0.5, 0.5, 0.5).contains(run.box)) << what;
            if (run.box.bottom() <= body.top() + 0.5)
                header.push_back(&run);
            // The depth and elevation scale: the first two of the body's columns.
            if (run.box.center().x() < body.left() + body.width() * 0.16 && run.box.top() >= body.top() - 0.5) {
                EXPECT_GE(run.box.top(), body.top() - 0.5) << what;
                EXPECT_LE(run.box.bottom(), body.bottom() + 0.5) << what;
            }
        }
        // The header's texts lie apart: a value too long for its cell ran over its neighbours.
        for (std::size_t i = 0; i < header.size(); ++i)
            for (std::size_t j = i + 1; j < header.size(); ++j) {
                const QRectF common = header[i]->box.intersected(header[j]->box);
                EXPECT_TRUE(common.width() < 1 || common.height() < 1)
                    << header[i]->text.toStdString() << " over " << header[j]->text.toStdString();
            }
        // The project's name and the hole's, whole, the name wrapped over lines as it needs.
        EXPECT_TRUE(WithoutBlanks(drawn).contains(WithoutBlanks(log.header.projectName)));
        EXPECT_TRUE(WithoutBlanks(drawn).contains(WithoutBlanks(log.header.holeName)));
        // The bottom of the scale is labelled.
        EXPECT_TRUE(drawn.contains(QStringLiteral("-12.65")));
    }
}

// Samples are labelled with their own code, the part after the borehole's code (as the sample
// material page lists them), and their kind when they have one: "UD01 UD", never "01UD01 UD".
TEST(BoringLogText, SamplesAreLabelledWithTheirOwnCode)
{
    LogData log = RealLog();
    log.samples = ParseSamples(QStringLiteral("P0142BB001SS01|1|1.45|0000|SS^P0142BB001UD02|3|3.8|0000|UD^"
                                              "P0142BB001DS03|6|6.45|0000|^P0142BB001CR04|12|13|0000|CR^"),
                               4);
    ASSERT_EQ(log.samples.size(), 4u);
    for (const QSize size : {QSize(640, 660), QSize(900, 1300)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        TextRecorder recorder(size);
        {
            QPainter painter(&recorder);
            PaintBoringLog(painter, QRect(QPoint(0, 0), size), log);
        }
        QStringList drawn;
        for (const TextRecorder::Run& run : recorder.runs)
            drawn << run.text.trimmed();
        for (const char* label : {"SS01 SS", "UD02 UD", "DS03", "CR04 CR"})
            EXPECT_TRUE(drawn.contains(QString::fromLatin1(label))) << label << " not in: " << drawn.join(" | ").toStdString();
        EXPECT_TRUE(drawn.filter(QStringLiteral("BB001")).isEmpty()) << drawn.filter(QStringLiteral("BB001")).join(" | ").toStdString();
        EXPECT_TRUE(drawn.filter(QRegularExpression(QStringLiteral("\\d\\d(SS|UD|DS|CR)\\d\\d"))).isEmpty())
            << drawn.join(" | ").toStdString();
    }
}

}  // namespace
