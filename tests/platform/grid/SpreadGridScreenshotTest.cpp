// A picture of a data-entry form with a grid, for looking at the grid's drawing (header cells with
// Korean text, a joined header cell, drop-down list and button cells, a coloured display-only column).
//
// Produce it with:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/SpreadGridTest --gtest_filter='SpreadGridScreenshot.*'
// which writes /tmp/shots/spreadgrid.png (and spreadgrid-scrolled.png, the same grid with more rows
// scrolled to its end). Without BORVANE_SCREENSHOT_DIR the form is only drawn.
#include "platform/grid/SpreadGrid.h"
#include "tests/support/ScrollBarThumb.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using grid::SpreadGrid;

namespace {

void Save(QWidget& form, const char* name)
{
    const QPixmap shot = form.grab();
    EXPECT_FALSE(shot.isNull());
    const QByteArray dir = qgetenv("BORVANE_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        const QString path = QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name);
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
}

}  // namespace

TEST(SpreadGridScreenshot, LayerFormWithKoreanHeaders)
{
    QWidget form;
    form.setWindowTitle(QStringLiteral("지층정보"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("시추공 명 : BH-1"), &form));
    auto* g = new SpreadGrid(&form);
    layout->addWidget(g);

    g->SetMaxCols(7);
    g->SetMaxRows(4);
    const QStringList headers = {"심도 FROM(m)", "심도 TO(m)", "지층명", "USCS코드", "지층색", "", "현장기술"};
    for (int c = 0; c < headers.size(); ++c)
        g->SetText(c + 1, 0, headers[c]);
    g->SetText(0, 0, QStringLiteral("번호"));
    g->AddCellSpan(5, 0, 2, 1);

    g->SetRow(-1);
    g->SetCol(3);
    g->SetCellType(grid::CellTypeComboBox);
    for (const char* item : {"경암층", "보통암층", "연암층", "풍화암층", "풍화토층"})
        g->SetTypeComboBoxString(QString::fromUtf8(item));
    g->SetCol(6);
    g->SetCellType(grid::CellTypeButton);
    g->SetTypeButtonText(QStringLiteral("..."));
    g->SetCol(5);
    g->SetCellType(grid::CellTypeStaticText);
    g->SetBackColor(0xFFE4B5);
    g->SetBlockMode(true);
    g->SetCol(1);
    g->SetCol2(6);
    g->SetRow(-1);
    g->SetRow2(-1);
    g->SetTypeHAlign(grid::TypeHAlignCenter);
    g->SetBlockMode(false);

    const char* rows[][6] = {{"0.0", "1.5", "매립토층", "SM", "황갈색", "자갈 섞인 실트질 모래"},
                             {"1.5", "6.0", "충적토층", "CL", "회색", "습윤, 연약"},
                             {"6.0", "9.5", "풍화토층", "SM", "갈색", "조밀"},
                             {"9.5", "12.0", "풍화암층", "WR", "암갈색", "심한 풍화"}};
    for (int r = 0; r < 4; ++r) {
        const int cols[] = {1, 2, 3, 4, 5, 7};
        for (int k = 0; k < 6; ++k)
            g->SetText(cols[k], r + 1, QString::fromUtf8(rows[r][k]));
    }
    for (long c = 1; c <= g->MaxCols(); ++c)
        g->SetColWidth(c, g->MaxTextColWidth(c) * 1.2);
    g->SetActiveCell(1, 1);

    form.resize(760, 260);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Save(form, "spreadgrid.png");
    // The header row as drawn at the top of the grid (its last line left out: the grid line under it),
    // and the first data row under it.
    const QRect viewport = g->viewport()->geometry();
    const QImage before = g->grab().toImage();

    // More rows than the form shows, scrolled to the last: the header row stays on top.
    g->SetMaxRows(40);
    for (long r = 5; r <= 40; ++r)
        g->SetText(1, r, QString::number(r * 0.5, 'f', 1));
    g->SetActiveCell(1, 40);
    QCoreApplication::processEvents();
    Save(form, "spreadgrid-scrolled.png");
    ASSERT_GT(g->verticalScrollBar()->value(), 0);
    const QImage after = g->grab().toImage();
    ASSERT_EQ(after.size(), before.size());
    // Compared as wide as the viewport is now that a scroll bar takes its right edge.
    const QRect headerBand(viewport.left(), viewport.top(), g->viewport()->width(), g->rowHeight(0) - 1);
    const QRect firstRowBand = headerBand.translated(0, g->rowHeight(0));
    EXPECT_EQ(after.copy(headerBand), before.copy(headerBand)) << "the header row scrolled away";
    EXPECT_NE(after.copy(firstRowBand), before.copy(firstRowBand)) << "the data rows did not scroll";
}


// A grid with more rows and columns than it shows, its first row and column in view as a page loads it:
// each scroll bar is at its start, drawn the right way round, with its thumb at the start of the groove,
// and the thumb is the part darker than the track (the style drew a nearly white thumb on a grey track,
// and beside the white cells the grey track below it read as a thumb at the bottom). Scrolled to the
// end, the thumb is at the end.
TEST(SpreadGridScreenshot, EachScrollBarShowsItsThumbWhereTheViewIs)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* g = new SpreadGrid(&form);
    layout->addWidget(g);
    g->SetMaxCols(12);
    g->SetMaxRows(40);
    for (long r = 1; r <= 40; ++r)
        g->SetText(1, r, QString::number(r));
    g->SetActiveCell(1, 1);
    form.resize(420, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    for (QScrollBar* bar : {g->verticalScrollBar(), g->horizontalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        ASSERT_TRUE(bar->isVisible());
        ASSERT_GT(bar->maximum(), bar->minimum());
        EXPECT_EQ(bar->value(), bar->minimum());
        EXPECT_FALSE(bar->invertedAppearance());
        EXPECT_EQ(bar->layoutDirection(), Qt::LeftToRight);
        const ThumbSeen atStart = SeeThumb(*bar);
        if (bar->orientation() == Qt::Vertical) {
            EXPECT_EQ(atStart.thumb.top(), atStart.groove.top());
            EXPECT_LT(atStart.thumb.bottom(), atStart.groove.bottom());
        } else {
            EXPECT_EQ(atStart.thumb.left(), atStart.groove.left());
            EXPECT_LT(atStart.thumb.right(), atStart.groove.right());
        }
        EXPECT_LT(atStart.thumbLightness + 20, atStart.trackLightness)
            << "thumb " << atStart.thumbLightness << ", track " << atStart.trackLightness;
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const ThumbSeen atEnd = SeeThumb(*bar);
        if (bar->orientation() == Qt::Vertical) {
            EXPECT_EQ(atEnd.thumb.bottom(), atEnd.groove.bottom());
        } else {
            EXPECT_EQ(atEnd.thumb.right(), atEnd.groove.right());
        }
        EXPECT_LT(atEnd.thumbLightness + 20, atEnd.trackLightness)
            << "thumb " << atEnd.thumbLightness << ", track " << atEnd.trackLightness;
        bar->setValue(bar->minimum());
    }
}
