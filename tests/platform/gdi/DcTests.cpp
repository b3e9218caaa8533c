// The device context: the pixel rules of lines, rectangles and ellipses, raster operations, object
// ownership, text heights, block transfers, image lists and window messages.
#include "platform/gdi/CodePage.h"
#include "platform/gdi/Dc.h"

#include <QObject>

#include <gtest/gtest.h>

#include <tuple>

#include <vector>

namespace {

// Draws through gdi::Dc into small in-memory bitmaps and reads single pixels back, so the drawing
// rules are checked by exact coordinates, without a window. Canvas is the shared setup: it owns a
// white bitmap and keeps it selected in a DC for the length of a test. The other tests call the
// font, image list, message, DPI and code page functions directly. The live-object count and the
// screen DPI are held outside any DC, so a test measures against a starting count or puts the
// value back.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

struct Canvas {
    explicit Canvas(int width = 40, int height = 40) : bitmap(width, height)
    {
        bitmap.Image().fill(Qt::white);
        dc = gdi::Dc::CreateCompatibleDC(nullptr);
        dc->SelectObject(&bitmap);
    }
    // Runs before the members are destroyed, so the DC lets go of the bitmap while both still
    // exist.
    ~Canvas() { dc->SelectObject(nullptr); }
    COLORREF At(int x, int y) const { return dc->GetPixel(x, y); }
    // Adds each comparison as 0 or 1 over the whole bitmap, so an exact total also catches stray
    // pixels that spot checks with At would miss.
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                n += At(x, y) == colour;
        return n;
    }
    // Must stay declared before dc: members are destroyed in reverse order, and the DC is given
    // only a pointer to this bitmap.
    gdi::Bitmap bitmap;
    std::unique_ptr<gdi::Dc> dc;
};

TEST(Dc, ALineLeavesItsEndPixelOutAndALineToItselfSetsOnePixel)
{
    struct Case {
        POINT from, to;
        std::vector<POINT> set, clear;
    };
    // The pixel left out follows the direction of drawing, not the right or lower side: (2,5) to
    // (10,5) sets x 2 to 9, while the way back sets x 10 down to 3 and leaves 2 clear.
    const Case cases[] = {
        {{2, 5}, {10, 5}, {{2, 5}, {9, 5}}, {{10, 5}, {1, 5}}},
        {{10, 5}, {2, 5}, {{10, 5}, {3, 5}}, {{2, 5}}},
        {{5, 2}, {5, 12}, {{5, 2}, {5, 11}}, {{5, 12}}},
        {{7, 7}, {7, 7}, {{7, 7}}, {{8, 7}, {6, 7}, {7, 8}}},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, since pixels left by an earlier line could satisfy or
        // spoil the checks of the next.
        Canvas canvas;
        canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
        canvas.dc->MoveTo(c.from.x, c.from.y);
        canvas.dc->LineTo(c.to.x, c.to.y);
        for (const POINT& p : c.set)
            EXPECT_EQ(canvas.At(p.x, p.y), Black) << p.x << ',' << p.y;
        for (const POINT& p : c.clear)
            EXPECT_EQ(canvas.At(p.x, p.y), White) << p.x << ',' << p.y;
    }
}

TEST(Dc, ARectangleCoversLeftToRightLessOne)
{
    Canvas canvas;
    canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    canvas.dc->SelectObject(gdi::CreateSolidBrush(RGB(255, 0, 0)));
    // Right and bottom are exclusive: x runs from 5 to 14 and y from 5 to 11, so (14, 11) is the
    // last corner pixel.
    canvas.dc->Rectangle(5, 5, 15, 12);
    EXPECT_EQ(canvas.At(5, 5), Black);
    EXPECT_EQ(canvas.At(14, 11), Black);
    EXPECT_EQ(canvas.At(15, 11), White);
    EXPECT_EQ(canvas.At(14, 12), White);
    EXPECT_EQ(canvas.At(10, 8), RGB(255, 0, 0));
    // Outline 10 × 7: 2 × 10 + 2 × 5 pixels; the inside 8 × 5.
    EXPECT_EQ(canvas.Count(Black), 30);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0)), 40);
}

TEST(Dc, NullPenAndHollowBrushDrawNothing)
{
    Canvas canvas;
    // Pen and brush both carry Black, so a style that was ignored would show up as dark pixels in
    // the count of white ones.
    canvas.dc->SelectObject(gdi::CreatePen(PS_NULL, 1, Black));
    canvas.dc->SelectObject(gdi::CreateBrushIndirect({BS_HOLLOW, Black, 0}));
    canvas.dc->Rectangle(5, 5, 15, 12);
    canvas.dc->MoveTo(0, 0);
    canvas.dc->LineTo(30, 30);
    EXPECT_EQ(canvas.Count(White), 40 * 40);
}

TEST(Dc, RasterOperationsCombineWithThePictureBelow)
{
    struct Case {
        int rop;
        COLORREF below, pen, expected;
    };
    // Each channel is combined bit by bit. MASKPEN is an AND: F0 & 3C = 30, 0F & FF = 0F, 55 & 0F
    // = 05. XORPEN gives F0 ^ FF = 0F, and NOTXORPEN is its complement, F0. NOT inverts what is
    // below and ignores the pen: 55 becomes AA.
    const Case cases[] = {
        {R2_COPYPEN, RGB(0xF0, 0x0F, 0x55), RGB(0x12, 0x34, 0x56), RGB(0x12, 0x34, 0x56)},
        {R2_MASKPEN, RGB(0xF0, 0x0F, 0x55), RGB(0x3C, 0xFF, 0x0F), RGB(0x30, 0x0F, 0x05)},
        {R2_XORPEN, RGB(0xF0, 0x0F, 0x55), RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0x55)},
        {R2_NOTXORPEN, RGB(0xF0, 0x0F, 0x55), RGB(0xFF, 0xFF, 0x00), RGB(0xF0, 0x0F, 0xAA)},
        {R2_NOT, RGB(0xF0, 0x0F, 0x55), RGB(0, 0, 0), RGB(0x0F, 0xF0, 0xAA)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        // Goes channel by channel because a COLORREF keeps red in its low byte, while Qt's packed
        // pixels keep blue there.
        canvas.bitmap.Image().fill(QColor(GetRValue(c.below), GetGValue(c.below), GetBValue(c.below)));
        canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, c.pen));
        // SetROP2 returns the mode it replaces. This holds for every case only because each has a
        // new DC, which starts in R2_COPYPEN.
        EXPECT_EQ(canvas.dc->SetROP2(c.rop), R2_COPYPEN);
        canvas.dc->MoveTo(0, 3);
        canvas.dc->LineTo(20, 3);
        EXPECT_EQ(canvas.At(5, 3), c.expected) << "rop " << c.rop;
        EXPECT_EQ(canvas.At(5, 4), c.below);
    }
}

TEST(Dc, SelectingReturnsTheReplacedObjectAndDroppedObjectsAreGone)
{
    // Compared as a difference, because objects made elsewhere in the process may already be
    // counted.
    const int before = gdi::LiveObjects();
    {
        Canvas canvas;
        // The caller now owns the pen the DC started with. The count is up by one only, so neither
        // the canvas nor that first pen adds to it.
        gdi::HPEN original = canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
        EXPECT_EQ(gdi::LiveObjects(), before + 1);
        // The first pen comes back to the caller while the DC holds the dashed one; resetting the
        // handle then deletes the solid pen and leaves one object counted.
        gdi::HPEN mine = canvas.dc->SelectObject(gdi::CreatePen(PS_DASH, 1, White));
        EXPECT_EQ(mine->Log().lopnStyle, PS_SOLID);
        mine.reset();  // deleting the replaced pen
        EXPECT_EQ(gdi::LiveObjects(), before + 1);
        // The returned brush is not kept, so it is dropped at the end of the statement. With the
        // font treated likewise, the count is one pen, one brush and one font.
        canvas.dc->SelectObject(gdi::CreateSolidBrush(Black));
        canvas.dc->SelectObject(gdi::CreateFontIndirect(LOGFONTA{}));
        EXPECT_EQ(gdi::LiveObjects(), before + 3);
        // Hands the dashed pen back as an unused result, which deletes it. The brush and font go
        // with the canvas at the closing brace, before the last count is read.
        canvas.dc->SelectObject(std::move(original));
    }
    EXPECT_EQ(gdi::LiveObjects(), before);
}

TEST(Dc, FontHeightsPositiveCellNegativeCharacter)
{
    LOGFONTA cell;
    cell.lfHeight = 20;
    LOGFONTA character;
    character.lfHeight = -20;
    const QFont cellFont = gdi::QtFontOf(cell);
    const QFont characterFont = gdi::QtFontOf(character);
    EXPECT_EQ(characterFont.pixelSize(), 20);
    // A positive height is the whole cell, ascent and descent included; 21 leaves one pixel for
    // rounding. A negative height sets the character size itself, hence exactly 20 above.
    EXPECT_LE(QFontMetrics(cellFont).height(), 21);
    EXPECT_LT(cellFont.pixelSize(), characterFont.pixelSize() + 1);
    // A Korean face that may be missing still gives a usable font.
    LOGFONTA korean;
    korean.lfHeight = 12;
    const std::string face = gdi::Utf8ToCp949("굴림체");
    // Copies the six CP949 bytes without a terminator, so the name ends properly only because the
    // record starts out zeroed.
    std::memcpy(korean.lfFaceName, face.data(), face.size());
    EXPECT_GT(QFontMetrics(gdi::QtFontOf(korean)).height(), 0);
}

TEST(Dc, TextTakesItsColourAndAlignment)
{
    Canvas canvas(80, 40);
    LOGFONTA font;
    font.lfHeight = -16;
    canvas.dc->SelectObject(gdi::CreateFontIndirect(font));
    canvas.dc->SetTextColor(RGB(0, 0, 255));
    canvas.dc->SetBkMode(TRANSPARENT);
    canvas.dc->SetTextAlign(TA_RIGHT | TA_TOP);
    canvas.dc->TextOut(40, 5, "MW");
    // Both start outside the 80-pixel width. If no text is drawn, right stays -1 and the check
    // that it exceeds 30 fails.
    int right = -1;
    int left = 100;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            if (canvas.At(x, y) != White) {
                right = std::max(right, x);
                left = std::min(left, x);
            }
    EXPECT_LT(right, 41);
    EXPECT_GT(right, 30);
    EXPECT_GT(left, 10);
}

TEST(Dc, BlockTransferCopiesPixels)
{
    Canvas source;
    source.dc->SetPixel(3, 4, RGB(9, 8, 7));
    Canvas target;
    // The source origin (0, 0) lands on (10, 10), so the pixel set at (3, 4) must arrive at (13,
    // 14).
    target.dc->BitBlt(10, 10, 20, 20, *source.dc, 0, 0);
    EXPECT_EQ(target.At(13, 14), RGB(9, 8, 7));
    EXPECT_EQ(source.dc->GetPixel(-1, 0), gdi::CLR_INVALID);
}

TEST(Dc, ImageListsCutStripsAndMaskWhite)
{
    gdi::Bitmap strip(64, 32);
    strip.Image().fill(Qt::white);
    strip.Image().setPixel(5, 6, qRgb(255, 0, 0));
    // Lies in the second 32-pixel cell, so it becomes pixel (7, 8) of image 1.
    strip.Image().setPixel(32 + 7, 8, qRgb(0, 255, 0));
    gdi::ImageList list;
    EXPECT_EQ(list.Add(strip, White), -1);  // not created yet
    ASSERT_TRUE(list.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1));
    // Returns the index of the first image added, while the 64-pixel strip is cut into two images.
    EXPECT_EQ(list.Add(strip, White), 0);
    EXPECT_EQ(list.GetImageCount(), 2);

    Canvas canvas(64, 64);
    canvas.bitmap.Image().fill(QColor(1, 2, 3));
    // Image 1 drawn at (10, 10) puts its green pixel at (17, 18). Its white pixels are masked, so
    // the canvas colour stays at (10, 10).
    EXPECT_TRUE(list.Draw(*canvas.dc, 1, {10, 10}, gdi::ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(17, 18), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(10, 10), RGB(1, 2, 3));
    // With a background colour set, ILD_NORMAL paints the masked pixels in it instead of leaving
    // the canvas showing.
    list.SetBkColor(White);
    EXPECT_TRUE(list.Draw(*canvas.dc, 0, {0, 0}, gdi::ILD_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), White);
    EXPECT_EQ(canvas.At(5, 6), RGB(255, 0, 0));
    EXPECT_FALSE(list.Draw(*canvas.dc, 2, {0, 0}, gdi::ILD_NORMAL));
    gdi::ImageList copy = list;
    // Index -1 removes all images; the copy keeps its two, so the lists do not share their
    // contents.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
    EXPECT_EQ(copy.GetImageCount(), 2);
}

TEST(Dc, WindowMessagesArriveAtOnce)
{
    struct Window : QObject {
        std::vector<std::uint32_t> messages;
        bool event(QEvent* event) override
        {
            // The type check makes the cast below valid; other events go on to QObject.
            if (event->type() == gdi::WindowMessage::EventType()) {
                const auto* message = static_cast<gdi::WindowMessage*>(event);
                messages.push_back(message->Message());
                messages.push_back(static_cast<std::uint32_t>(message->WParam()));
                return true;
            }
            return QObject::event(event);
        }
    } window;
    // No event loop runs in this test, so the message is recorded only if it is delivered before
    // the call returns. The send to a null window must add nothing.
    gdi::SendMessage(&window, 2443, 7, 0);
    gdi::SendMessage(nullptr, 2443, 7, 0);
    EXPECT_EQ(window.messages, (std::vector<std::uint32_t>{2443, 7}));
}

TEST(Dc, ScreenDpiCanBeSet)
{
    EXPECT_EQ(gdi::ScreenLogPixelsX(), 96);
    gdi::SetScreenLogPixelsX(120);
    EXPECT_EQ(gdi::ScreenLogPixelsX(), 120);
    // Zero brings back the default of 96, which also leaves the setting as other tests expect it.
    gdi::SetScreenLogPixelsX(0);
    EXPECT_EQ(gdi::ScreenLogPixelsX(), 96);
}

TEST(CodePage, KoreanRoundTripsAndBadBytesShowAsQuestionMarks)
{
    const std::string cp949 = gdi::Utf8ToCp949("굴림체");
    EXPECT_EQ(cp949, "\xB1\xBC\xB8\xB2\xC3\xBC");
    EXPECT_EQ(gdi::Cp949ToUtf8(cp949), "굴림체");
    EXPECT_EQ(gdi::Cp949ToUtf8("a\xFF"), "a?");
    EXPECT_EQ(gdi::Cp949ToUtf8(""), "");
}

// A converter that cannot be opened fails as bad bytes do: the callers get text in the code set they
// asked for, with '?' for what could not be read, never the bytes of the other code set.
TEST(CodePage, AConverterThatCannotBeOpenedShowsEveryNonAsciiByteAsAQuestionMark)
{
    struct Case {
        const char* what;
        const char* to;
        const char* from;
        std::string text;
        std::string expected;
    };
    // Without a converter, bytes cannot be grouped into letters, so there is one mark for each
    // non-ASCII byte: the two syllables of the second case are three UTF-8 bytes each and give six
    // marks. The last case is the control with a working pair.
    const Case cases[] = {
        {"unknown source", "UTF-8", "NO-SUCH-CODESET", "Map \xB1\xBC\xB8\xB2 1", "Map ???? 1"},
        {"unknown target", "NO-SUCH-CODESET", "UTF-8", "굴림 a", "?????? a"},
        {"both unknown", "NO-SUCH-A", "NO-SUCH-B", "\x80\xFF", "??"},
        {"ASCII only", "UTF-8", "NO-SUCH-CODESET", "layer_1.shp", "layer_1.shp"},
        {"empty", "UTF-8", "NO-SUCH-CODESET", "", ""},
        {"known code sets convert", "UTF-8", "CP949", "\xB1\xBC\xB8\xB2", "굴림"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gdi::ConvertCodePage(c.text, c.to, c.from), c.expected);
    }
}

// CP1255 and CP1258 hold the last letter back in case a combining mark follows; the end of the text
// lets it out.
TEST(CodePage, StatefulCodeSetsKeepTheirLastLetter)
{
    // The third case has a held letter released by the next character as well as by the end of the
    // text.
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"CP1258", "\xF5", "ơ"},
        {"CP1258", "a\xEC", "á"},  // a and a combining acute make one letter
        {"CP1258", "\xF5\xF5 x\xF5", "ơơ xơ"},
        {"CP1255", "\xF9", "ש"},
    };
    for (const auto& [from, text, expected] : cases)
        EXPECT_EQ(gdi::ConvertCodePage(text, "UTF-8", from), expected) << from;
}

// The converters are kept from one text to the next: what a text left behind (a cut sequence, a
// letter held back) never reaches the next one.
TEST(CodePage, EachTextStartsAfresh)
{
    // The order matters: a lead byte left over from the first text would pair with the start of
    // the second and change its syllable.
    const std::tuple<const char*, std::string, std::string> texts[] = {
        {"CP949", "\xB1", "?"},  // a lead byte with nothing after it
        {"CP949", "\xB1\xBC", "굴"},
        {"CP1258", "a\xEC", "á"},
        {"CP1258", "\xEC", "\xCC\x81"},  // a combining acute alone, not joined to the letter before
        {"CP1258", "\xF5", "ơ"},
        {"CP949", "plain ASCII", "plain ASCII"},
        {"CP949", "\xB1\xBC\xB8\xB2", "굴림"},
    };
    // The second round meets converters that have already been used, with the last text of the
    // first round just behind them.
    for (int round = 0; round < 2; ++round)
        for (const auto& [from, text, expected] : texts)
            EXPECT_EQ(gdi::ConvertCodePage(text, "UTF-8", from), expected) << from << " round " << round;
}

}  // namespace

// Font sizes and turns from file data may be any number: the height is held to 16384 pixels, the
// width and the escapement take their extremes without overflow.
TEST(Dc, FontsOfExtremeSizesAndTurns)
{
    // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow; -16385
    // is one past the limit. The 0 beside INT32_MAX means that no exact size is expected, only the
    // upper limit.
    const std::pair<std::int32_t, int> heights[] = {{INT32_MIN, 16384}, {-16385, 16384}, {-20, 20}, {INT32_MAX, 0}};
    for (const auto& [height, pixels] : heights) {
        LOGFONTA log;
        log.lfHeight = height;
        log.lfWidth = INT32_MAX;
        log.lfEscapement = INT32_MIN;
        const QFont font = gdi::QtFontOf(log);
        if (pixels > 0)
            EXPECT_EQ(font.pixelSize(), pixels) << height;
        else
            EXPECT_LE(font.pixelSize(), 16384) << height;
        EXPECT_GE(font.stretch(), 1);
        gdi::Bitmap bitmap(20, 20);
        const auto dc = gdi::Dc::CreateCompatibleDC(nullptr);
        dc->SelectObject(&bitmap);
        dc->SelectObject(gdi::CreateFontIndirect(log));
        dc->TextOut(1, 1, "a");
        dc->SelectObject(nullptr);
    }
}
