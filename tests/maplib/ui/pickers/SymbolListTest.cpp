// The symbol list dialog and the picture preview of its file dialog.
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/pickers/CPreviewFileDlg.h"
#include "maplib/ui/pickers/CSymbolListDlg.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how picture files get into the symbol list and how the file dialog's preview pane places
// or refuses them. The tests write real bitmaps into a temporary folder with this helper, whose
// save check is non-fatal, so the path is returned even after a failure. The list tests install a
// modal hook that answers the file dialog in place of a user, and it must be set before OnAdd
// runs. The preview tests need no hook: they load a path into the pane directly and compare its
// rectangle and rendered pixels.
QString WriteBitmap(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

class SymbolListTest : public ::testing::Test {
protected:
    // The hook outlives the fixture unless it is taken out, and would then answer dialogs of later
    // tests.
    void TearDown() override { ui::SetModalHook(nullptr); }
    // The file dialog answers with the path (empty: cancelled).
    void AnswerFile(const QString& path)
    {
        // The path is captured by value because the hook runs only after AnswerFile has returned.
        ui::SetModalHook([path](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast when another kind of dialog opens, so a
            // wrong dialog cannot pass unnoticed.
            auto& file = dynamic_cast<CPreviewFileDlg&>(dialog);
            EXPECT_EQ(file.nameFilters(),
                      (QStringList{QStringLiteral("Bitmap Files (*.bmp)"), QStringLiteral("All Files (*.*)")}));
            if (path.isEmpty()) {
                file.reject();
                return static_cast<int>(QDialog::Rejected);
            }
            file.selectFile(path);
            // QFileDialog makes done() protected, while it is public in QDialog. Calling through
            // the base reference compiles, and the virtual call still reaches the file dialog's
            // own version.
            static_cast<QDialog&>(file).done(QDialog::Accepted);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    QTemporaryDir dir;
    CSymbolListDlg dlg;
};

// The margin is (32 - 16) / 2 = 8, so the red square covers 8 to 23 in both directions. The test
// reads both of its end corners and the pixels just outside, at 7 and 24.
TEST_F(SymbolListTest, ASixteenPixelBitmapBecomesAThirtyTwoPixelImageCentredOnWhite)
{
    AnswerFile(WriteBitmap(dir, QStringLiteral("red16.bmp"), QSize(16, 16), Qt::red));
    dlg.OnInitDialog();
    qobject_cast<QPushButton*>(ui::GetDlgItem(&dlg, 7))->click();
    ASSERT_EQ(dlg.m_ImageList.GetImageCount(), 1);
    const QImage& image = dlg.m_ImageList.Image(0);
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(23, 23), qRgb(255, 0, 0));
    // The white around it is the mask colour: transparent.
    EXPECT_EQ(qAlpha(image.pixel(7, 8)), 0);
    EXPECT_EQ(qAlpha(image.pixel(24, 24)), 0);
    ASSERT_EQ(dlg.m_List->count(), 1);
    EXPECT_EQ(dlg.m_List->item(0)->text(), QStringLiteral("0"));
}

// The list cuts a picture into images 32 pixels wide, so 64 x 32 gives two images and two rows.
TEST_F(SymbolListTest, OtherBitmapsAreAddedAsLoaded)
{
    AnswerFile(WriteBitmap(dir, QStringLiteral("two.bmp"), QSize(64, 32), Qt::blue));
    dlg.OnAdd();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 2);
    EXPECT_EQ(dlg.m_List->count(), 2);
}

// The script is installed before the first OnAdd and holds one message at the end, which shows
// that the cancelled choice is silent and only the unreadable file is reported. That file is named
// .bmp, so it is refused for its content and not for its extension.
TEST_F(SymbolListTest, ACancelledOrUnreadableChoiceAddsNothing)
{
    auto script = ScriptedInteraction::Install();
    AnswerFile(QString());
    dlg.OnAdd();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 0);
    QFile text(dir.filePath(QStringLiteral("note.bmp")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    // Closing flushes the text to disk before the dialog code reads the file.
    text.close();
    AnswerFile(text.fileName());
    script->AnswerMsgBox(forms::vbOK);
    dlg.OnAdd();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 0);
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_TRUE(script->Messages().front().startsWith(QStringLiteral("비트맵 파일을 읽을 수 없습니다.")));
}

// A symbol larger than 1024² pixels is refused as unreadable, before its pixels are decoded.
TEST_F(SymbolListTest, ABitmapLargerThanASymbolIsRefused)
{
    auto script = ScriptedInteraction::Install();
    // One column over the limit: 1025 * 1024 is 1,049,600 pixels against 1,048,576. One bit per
    // pixel keeps the file small.
    QImage large(1025, 1024, QImage::Format_Mono);
    large.fill(0);
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    ASSERT_TRUE(large.save(path, "BMP"));
    AnswerFile(path);
    script->AnswerMsgBox(forms::vbOK);
    dlg.OnAdd();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 0);
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_TRUE(script->Messages().front().startsWith(QStringLiteral("비트맵 파일을 읽을 수 없습니다.")));

    QImage largest(1024, 1024, QImage::Format_Mono);
    largest.fill(0);
    // Overwrites the refused file under the same path, so only the size differs between the two
    // attempts.
    ASSERT_TRUE(largest.save(path, "BMP"));
    AnswerFile(path);
    dlg.OnAdd();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 32);  // 1024 pixels wide: 32 images of the list
}

// Image i has the red value 10 * i, so each image can be told from its position. After image 3 is
// removed, the one with red 40 moves from index 4 to index 3, and the row texts run from 0 to 3
// again.
TEST_F(SymbolListTest, RemovingThreeRenumbersTheRest)
{
    for (int i = 0; i < 5; ++i) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(QColor(10 * i, 0, 0));
        dlg.m_ImageList.Add(image, RGB(255, 255, 255));
    }
    // The images are added first because OnInitDialog fills the rows from the image list.
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.m_List->count(), 5);
    dlg.m_List->item(3)->setSelected(true);
    qobject_cast<QPushButton*>(ui::GetDlgItem(&dlg, 3))->click();
    ASSERT_EQ(dlg.m_ImageList.GetImageCount(), 4);
    EXPECT_EQ(qRed(dlg.m_ImageList.Image(3).pixel(0, 0)), 40);
    ASSERT_EQ(dlg.m_List->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.m_List->item(i)->text(), QString::number(i));
    // Nothing selected: nothing removed.
    dlg.OnRemove();
    EXPECT_EQ(dlg.m_ImageList.GetImageCount(), 4);
}

// The picture is written only when the environment variable names a folder; otherwise the test
// just checks the title and that the dialog can be drawn.
TEST_F(SymbolListTest, ScreenshotOfTheSymbolList)
{
    dlg.OnInitDialog();
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Symbol List Dialog"));
    const QPixmap shot = dlg.grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dialog_1004_symbol_list.png")));
    }
}

// ---- the preview pane, 100 × 150 pixels inside its frame: the picture area is 98 × 148 at (1, 1).

class PreviewTest : public ::testing::Test {
protected:
    // The frame takes 2 pixels on each side, so 104 x 154 leaves 100 x 150 inside.
    void SetUp() override { pane.resize(104, 154); }
    QTemporaryDir dir;
    CDIBStatic pane;
};

// Odd remainders are rounded down. The 32 x 32 picture is offset by (98 - 32) / 2 = 33 and (148 -
// 32) / 2 = 58. The 196 x 50 picture is halved to 98 x 25 and moved down by 61, not 61.5. The 49 x
// 296 picture becomes 24 x 148, not 24.5 wide, with 37 pixels on the left.
TEST_F(PreviewTest, PicturesAreCentredUnscaledOrFitted)
{
    struct Case {
        QSize size;
        QRect expected;
    };
    const Case cases[] = {
        {{32, 32}, {1 + 33, 1 + 58, 32, 32}},   // smaller both ways: unscaled in the middle
        {{196, 50}, {1, 1 + 61, 98, 25}},       // wider: full width, centred vertically
        {{49, 296}, {1 + 37, 1, 24, 148}},      // taller: full height, centred horizontally
        {{98, 40}, {1, 1 + 54, 98, 40}},        // exactly as wide: fitted
    };
    for (const Case& c : cases) {
        const QString path = WriteBitmap(dir, QStringLiteral("p.bmp"), c.size, Qt::green);
        ASSERT_TRUE(pane.LoadDib(path.toUtf8().constData()));
        EXPECT_EQ(pane.PictureRect(), c.expected) << c.size.width() << " x " << c.size.height();
        const QImage shown = pane.Render();
        EXPECT_EQ(shown.pixel(c.expected.center()), qRgb(0, 255, 0));
        // Reads the pixel just left of the picture, which must be white. A picture that starts at
        // column 1 has no such pixel inside the area, so column 1 itself is read and must be
        // green.
        EXPECT_EQ(shown.pixel(c.expected.left() - 1 > 0 ? c.expected.left() - 1 : 1, c.expected.center().y()),
                  c.expected.left() > 1 ? qRgb(255, 255, 255) : qRgb(0, 255, 0));
    }
}

// The pane shows a picture shrunk to its size: a bitmap of more than 4096² pixels shows the cross
// and is not decoded.
TEST_F(PreviewTest, ABitmapLargerThanThePreviewTakesShowsTheCross)
{
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    // The refused size comes first, so the second pass also shows that a pane which has shown the
    // cross accepts a good bitmap afterwards. Only the width differs, so it alone decides the
    // expected result.
    for (const QSize size : {QSize(4097, 4096), QSize(4096, 4096)}) {
        QImage picture(size, QImage::Format_Mono);
        picture.fill(1);
        ASSERT_TRUE(picture.save(path, "BMP"));
        const bool fits = size.width() <= 4096;
        EXPECT_EQ(pane.LoadDib(path.toUtf8().constData()), fits) << size.width();
        EXPECT_EQ(pane.IsValidDib(), fits) << size.width();
    }
}

TEST_F(PreviewTest, ANonBitmapOrAFolderChangeShowsTheCross)
{
    QFile text(dir.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    EXPECT_FALSE(pane.LoadDib(text.fileName().toUtf8().constData()));
    QImage shown = pane.Render();
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(50, 75), qRgb(0, 0, 0));  // the middle of both diagonals
    // At row 20 the diagonals pass near columns 14 and 85, so column 50 lies on neither and stays
    // white.
    EXPECT_EQ(shown.pixel(50, 20), qRgb(255, 255, 255));

    CPreviewFileDlg file(true, nullptr, nullptr, 0, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", nullptr);
    ASSERT_NE(ui::GetDlgItem(&file, 101), nullptr);
    ASSERT_EQ(ui::GetDlgItem(&file, 1001), file.m_DIBStaticCtrl);
    file.OnFileNameChange(WriteBitmap(dir, QStringLiteral("q.bmp"), QSize(8, 8), Qt::blue));
    EXPECT_TRUE(file.m_DIBStaticCtrl->IsValidDib());
    // After a folder change the file shown before no longer counts as selected, so the pane drops
    // its picture.
    file.OnFolderChange();
    EXPECT_FALSE(file.m_DIBStaticCtrl->IsValidDib());
}

}  // namespace
