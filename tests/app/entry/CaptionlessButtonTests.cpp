// Buttons that show no caption draw a picture shipped with the program, and say in a tool tip what they
// do: on every data page, whatever icon theme the desktop has (none under the offscreen platform).
#include "tests/app/entry/EntryFixture.h"

#include "app/foundation/ButtonPictures.h"

#include <QImage>
#include <QPushButton>

namespace {

// The picture a button shows, at the size it draws it.
QImage Drawn(const QAbstractButton& button)
{
    return button.icon().pixmap(button.iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool AnyOpaque(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Pixels that are plainly green (insert) or red (delete).
int Pixels(const QImage& image, bool green)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 200)
                continue;
            const int mine = green ? c.green() : c.red(), other = green ? c.red() : c.green();
            if (mine > 100 && mine - other > 60 && mine - c.blue() > 40)
                ++n;
        }
    return n;
}

class CaptionlessButtons : public EntryProject {
protected:
    // Every command button of the page (shown or not) that has no caption, by object name.
    static std::vector<QPushButton*> Captionless(forms::Form& page)
    {
        std::vector<QPushButton*> buttons;
        for (QPushButton* b : page.findChildren<QPushButton*>())
            if (b->text().trimmed().isEmpty())
                buttons.push_back(b);
        return buttons;
    }
};

TEST_F(CaptionlessButtons, EveryPageDrawsAPictureAndATipOnEachButtonWithoutCaption)
{
    int seen = 0;
    for (const QString& name : DataPageNames()) {
        SCOPED_TRACE(name.toStdString());
        forms::Form* page = DataPageForm(name);
        ASSERT_NE(page, nullptr);
        for (QPushButton* button : Captionless(*page)) {
            SCOPED_TRACE(button->objectName().toStdString());
            ++seen;
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_TRUE(AnyOpaque(Drawn(*button)));
            EXPECT_FALSE(button->toolTip().isEmpty());
        }
    }
    // The sample, consolidation, triaxial and rock pages have such buttons.
    EXPECT_GE(seen, 2 + 2 + 6 + 4 * 3);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(CaptionlessButtons, EachButtonSaysWhatItDoes)
{
    struct Case {
        const char* page;
        const char* button;  // object name; every button of a control array
        ButtonPicture picture;
        const char* tip;
    };
    const Case cases[] = {
        {"frmSampleInfo", "cmInsert", ButtonPicture::RowInsert, "시료 삽입"},
        {"frmSampleInfo", "cmDelete", ButtonPicture::RowDelete, "시료 삭제"},
        {"frmConsolidation", "cmInsert", ButtonPicture::ColumnInsert, "시험 삽입"},
        {"frmConsolidation", "cmDelete", ButtonPicture::ColumnDelete, "시험 삭제"},
        {"frmTriaxialSand", "cmInsert", ButtonPicture::ColumnInsert, "시험 삽입"},
        {"frmTriaxialSand", "cmDelete", ButtonPicture::ColumnDelete, "시험 삭제"},
        {"frmRockUniaxial", "cmInsert", ButtonPicture::ColumnInsert, "시험 삽입"},
        {"frmRockUniaxial", "cmDelete", ButtonPicture::ColumnDelete, "시험 삭제"},
        {"frmRockUniaxial", "cmdPicture", ButtonPicture::PictureOpen, "그림 넣기"},
        {"frmJointShear", "cmInsert", ButtonPicture::ColumnInsert, "시험 삽입"},
        {"frmJointShear", "cmDelete", ButtonPicture::ColumnDelete, "시험 삭제"},
        {"frmJointShear", "cmdPicture", ButtonPicture::PictureOpen, "그림 넣기"},
        {"frmRockTriaxial", "cmInsert", ButtonPicture::ColumnInsert, "시험 삽입"},
        {"frmLoadPoint", "cmDelete", ButtonPicture::ColumnDelete, "시험 삭제"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.button);
        forms::Form* page = DataPageForm(QString::fromLatin1(c.page));
        ASSERT_NE(page, nullptr);
        const QList<QPushButton*> buttons = page->findChildren<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_FALSE(buttons.isEmpty());
        const QImage expected =
            ButtonIcon(c.picture).pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
        for (QPushButton* button : buttons) {
            EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.tip));
            EXPECT_EQ(button->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32), expected);
        }
    }
}

TEST_F(CaptionlessButtons, InsertAndDeleteCannotBeTakenForEachOther)
{
    // Insert shows green and no red, delete red and no green; rows and columns differ too.
    const auto image = [](ButtonPicture p, int size) {
        return ButtonIcon(p).pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        for (const ButtonPicture insert : {ButtonPicture::ColumnInsert, ButtonPicture::RowInsert}) {
            EXPECT_GT(Pixels(image(insert, size), true), size * size / 16);
            EXPECT_EQ(Pixels(image(insert, size), false), 0);
        }
        for (const ButtonPicture remove : {ButtonPicture::ColumnDelete, ButtonPicture::RowDelete}) {
            EXPECT_GT(Pixels(image(remove, size), false), size * size / 16);
            EXPECT_EQ(Pixels(image(remove, size), true), 0);
        }
        EXPECT_NE(image(ButtonPicture::ColumnInsert, size), image(ButtonPicture::RowInsert, size));
        EXPECT_NE(image(ButtonPicture::ColumnDelete, size), image(ButtonPicture::RowDelete, size));
        // Both sizes are shipped: the larger is drawn for itself, not scaled up from the smaller.
        EXPECT_EQ(image(ButtonPicture::PictureOpen, size).size(), QSize(size, size));
        EXPECT_TRUE(AnyOpaque(image(ButtonPicture::PictureOpen, size)));
    }
}

}  // namespace
