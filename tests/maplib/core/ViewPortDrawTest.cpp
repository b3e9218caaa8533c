// The view port's draw cycle: back buffer, DrawTest and DrawStop, the objects it creates and
// deletes, the styles, the layer style with its notification and error, the symbols.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXLayerManager.h"

#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/ScriptedInteraction.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The background a port paints when SetBackgroundColor has not been called.
constexpr COLORREF Background = RGB(255, 255, 192);

// Stands in for the window given to DrawBegin and records the number and first parameter of each
// message it receives, in order of arrival.
struct Window : QObject {
    std::vector<std::pair<std::uint32_t, std::intptr_t>> messages;
    bool event(QEvent* event) override
    {
        // The type has to be tested before the cast below, which is valid for this one event
        // class; other events go to the base class.
        if (event->type() != gdi::WindowMessage::EventType())
            return QObject::event(event);
        const auto* message = static_cast<gdi::WindowMessage*>(event);
        messages.emplace_back(message->Message(), message->WParam());
        return true;
    }
};

// With backBuffer 1 the port draws into its own bitmap and copies it to the window; with 0 it
// draws on the window's DC. The zoom of 1.0 makes a pixel one world unit.
std::unique_ptr<CGeoViewPort> View(int backBuffer)
{
    auto view = std::make_unique<CGeoViewPort>();
    const RECT client{0, 0, 200, 100};
    view->SetWindowInfo(&client, backBuffer);
    view->SetLocation(1000, 1000, 1.0, 1);
    return view;
}

// A 32 × 32 symbol: white with a black block from (left, top) to the centre.
QImage Symbol(int left, int top)
{
    // The block ends at column and row 16, the cell's centre, so left and top alone decide how far
    // the picture reaches from there.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = top; y < 17; ++y)
        for (int x = left; x < 17; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

// Fields other than type and flags keep the defaults of XLAYER_CTRL.
XLAYER_CTRL Layer(std::int32_t type, std::uint32_t flags)
{
    XLAYER_CTRL layer;
    layer.Type = type;
    layer.Flags = flags;
    return layer;
}

TEST(ViewPortDraw, TheBackBufferReachesTheWindowEvery5001Objects)
{
    auto view = View(1);
    // The window starts black, so the moment the light background arrives from the back buffer can
    // be seen.
    DrawCanvas window(200, 100, Qt::black);
    // Setting the window and location has already asked for a full redraw, without a call to
    // SetRedrawFlag.
    ASSERT_EQ(view->GetRedrawFlag(), 1);
    EXPECT_EQ(view->DrawBegin(nullptr, window.dc.get()), 1);
    EXPECT_EQ(view->DrawStarted(), 1);
    EXPECT_NE(view->GetDrawDC(), window.dc.get());
    EXPECT_EQ(view->GetDrawDC()->GetPixel(5, 5), Background);
    // The first 5000 calls just count and leave the window as it was. The next one copies the back
    // buffer and sets the counter back to 0.
    for (int k = 0; k < 5000; ++k)
        ASSERT_EQ(view->DrawTest(), 1);
    EXPECT_EQ(window.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(view->DrawTest(), 1);  // the 5001st copies
    EXPECT_EQ(window.At(5, 5), Background);
    EXPECT_EQ(view->m_nDrawSteps, 0);
    // A stop makes DrawTest answer 0 from then on, which is the drawing loops' sign to leave. The
    // cycle must still be closed by Flush, which succeeds and clears the redraw flag even so.
    view->DrawStop();
    EXPECT_EQ(view->DrawTest(), 0);
    EXPECT_EQ(view->DrawTest(), 0);
    EXPECT_EQ(view->Flush(), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 0);
    EXPECT_EQ(view->DrawStarted(), 0);
    EXPECT_EQ(view->m_nDrawNest, 0);
    // Outside a cycle the draw DC is the window's again, so a pointer to the back buffer's DC must
    // not be kept past Flush.
    EXPECT_EQ(view->GetDrawDC(), window.dc.get());
}

TEST(ViewPortDraw, WithoutTheRedrawFlagTheLastPictureStays)
{
    auto view = View(1);
    DrawCanvas window(200, 100, Qt::black);
    view->DrawBegin(nullptr, window.dc.get());
    view->m_nLabelCount = 7;
    // A mark in the back buffer: it survives the next DrawBegin only if that call does not repaint
    // the background.
    view->GetDrawDC()->SetPixel(3, 3, RGB(1, 2, 3));
    view->Flush();
    // Set again after Flush, so the check below speaks for DrawBegin alone.
    view->m_nLabelCount = 7;
    view->DrawBegin(nullptr, window.dc.get());
    EXPECT_EQ(view->m_nLabelCount, 7);
    EXPECT_EQ(view->GetDrawDC()->GetPixel(3, 3), RGB(1, 2, 3));
    view->Flush();
    EXPECT_EQ(window.At(3, 3), RGB(1, 2, 3));
    // A full redraw empties the label table again.
    view->SetRedrawFlag();
    view->DrawBegin(nullptr, window.dc.get());
    EXPECT_EQ(view->m_nLabelCount, 0);
    view->Flush();
}

TEST(ViewPortDraw, WithoutABackBufferDrawingGoesStraightToTheWindow)
{
    auto view = View(0);
    EXPECT_EQ(view->GetBitmap(), nullptr);
    DrawCanvas window(200, 100, Qt::black);
    view->DrawBegin(nullptr, window.dc.get());
    EXPECT_EQ(view->GetDrawDC(), window.dc.get());
    EXPECT_EQ(window.At(5, 5), Background);
    // Goes past the 5001 calls at which a buffered port copies, to show that the count does no
    // harm without a bitmap.
    for (int k = 0; k < 6000; ++k)
        view->DrawTest();
    view->Flush();
    EXPECT_EQ(view->GetDrawDC(), window.dc.get());
}

TEST(ViewPortDraw, NoCreatedObjectOutlivesTheCycle)
{
    CGeoXLayerManager manager;
    // One layer for each of five types, so that SetLayerStyle has to create the objects for each
    // kind. The layer count in the header is separate from the vector and must be set to match.
    manager.m_pLayers = {Layer(XLAYER_LINE, 0), Layer(XLAYER_AREA, 0), Layer(XLAYER_TEXT, XTEXT_TRANSPARENT),
                         Layer(XLAYER_FETEXT, 0), Layer(XLAYER_SYMBOL, 0)};
    manager.m_Header.LayerCount = 5;
    auto view = View(1);
    view->SetLayerControls(&manager);
    DrawCanvas window;
    const gdi::HPEN ownPen = window.dc->CurrentPen();
    const gdi::HBRUSH ownBrush = window.dc->CurrentBrush();
    // Taken after the view and its bitmap exist, so the count covers what the draw cycle itself
    // creates.
    const int before = gdi::LiveObjects();
    view->DrawBegin(nullptr, window.dc.get());
    EXPECT_EQ(gdi::LiveObjects(), before + 3);
    // Each style takes the place of the one before. An object that stayed behind on such a change
    // would show in the final count.
    for (int layer = 0; layer < 5; ++layer)
        view->SetLayerStyle(view->GetDrawDC(), layer);
    view->SetLineStyle(view->GetDrawDC(), LINE_ATTR{5, 2, RGB(1, 2, 3)});
    const POINT points[] = {{0, 0}, {50, 50}, {60, 10}};
    const int counts[] = {3};
    view->drawPolyPolyline(view->GetDrawDC(), points, counts, 1);
    view->DrawScaleBar(view->GetDrawDC(), RECT{40, 72, 190, 95}, 0, "");
    view->Flush();
    EXPECT_EQ(gdi::LiveObjects(), before);

    // Without a back buffer the window DC gets its own objects back.
    auto direct = View(0);
    direct->DrawBegin(nullptr, window.dc.get());
    direct->SetAreaStyle(window.dc.get(), AREA_ATTR{0, 1, 0, 0, 0, RGB(9, 9, 9)});
    // Here the styles are selected into the caller's DC. Flush must put the caller's pen and brush
    // back before its own are deleted, as a selected object has to stay alive.
    direct->Flush();
    EXPECT_EQ(window.dc->CurrentPen(), ownPen);
    EXPECT_EQ(window.dc->CurrentBrush(), ownBrush);
    EXPECT_EQ(gdi::LiveObjects(), before);
}

TEST(ViewPortDraw, TextStyleBesideASymbolOfSize20)
{
    CGeoXLayerManager manager;
    manager.m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
    // The size fits twice the longest reach from the centre: column 6 is 10 pixels from column 16,
    // which gives 20, while a block from column 0 reaches 16 and gives 32.
    manager.m_ImageList.Add(Symbol(6, 8), RGB(255, 255, 255));   // size 20
    manager.m_ImageList.Add(Symbol(0, 10), RGB(255, 255, 255));  // touches the left edge: 32
    manager.m_ImageList.SetBkColor(RGB(255, 255, 255));
    auto view = View(1);
    view->SetLayerControls(&manager);
    DrawCanvas window;
    view->DrawBegin(nullptr, window.dc.get());
    view->m_nSymbol = 0;
    EXPECT_EQ(view->GetSymbolSize(), 20);
    view->m_nSymbol = 1;
    EXPECT_EQ(view->GetSymbolSize(), 32);
    view->m_nSymbol = 9;  // none: nothing drawn, nothing measured
    EXPECT_EQ(view->GetSymbolSize(), 32);

    TEXT_ATTR text;
    text.TextSize = 12;
    text.TextSize2 = 12;
    // Alignment 6 is centred text. The symbol flag adds the bottom alignment bit, 8, which makes
    // 14, and moves the text 12 pixels up so that it stands above the symbol.
    text.TextFlags = XTEXT_SYMBOL;
    text.Alignment = 6;
    text.SymbolIndex = 0;
    view->SetTextStyle(view->GetDrawDC(), text);
    EXPECT_EQ(view->m_nTextOffsetX, 0);
    EXPECT_EQ(view->m_nTextOffsetY, -12);
    EXPECT_EQ(view->GetDrawDC()->GetTextAlign(), 14u);
    EXPECT_EQ(view->m_nSymbol, 0);
    EXPECT_EQ(view->m_bTextOpaque, 1);

    // The record still holds symbol index 0, but without the symbol flag it is ignored. The
    // offsets and the symbol of the previous style must be reset, or the next text would be
    // shifted.
    text.TextFlags = XTEXT_TRANSPARENT;
    view->SetTextStyle(view->GetDrawDC(), text);
    EXPECT_EQ(view->GetDrawDC()->GetTextAlign(), 6u);
    EXPECT_EQ(view->m_nTextOffsetX, 0);
    EXPECT_EQ(view->m_nTextOffsetY, 0);
    EXPECT_EQ(view->m_nSymbol, -1);
    EXPECT_EQ(view->m_bTextOpaque, 0);
    view->Flush();
}

TEST(ViewPortDraw, TextRecordsWithTwoHeightsUseTheSecond)
{
    auto view = View(1);
    TEXT_ATTR text;
    text.TextSize = 30;
    text.TextSize2 = 12;
    text.TextFlags = XTEXT_BOLD | XTEXT_ITALIC;
    text.Escapement = 450;
    std::strcpy(text.FaceName, "Arial");
    // A null DC is accepted: the font description is worked out and stored in the view without
    // selecting anything. Escapement is in tenths of a degree, so 450 is 45 degrees.
    view->SetTextStyle(nullptr, text);
    EXPECT_EQ(view->m_LogFont.lfHeight, 12);
    EXPECT_EQ(view->m_LogFont.lfWeight, 700);
    EXPECT_EQ(view->m_LogFont.lfItalic, 1);
    EXPECT_EQ(view->m_LogFont.lfEscapement, 450);
    EXPECT_STREQ(view->m_LogFont.lfFaceName, "Arial");
    view->SetATextStyle(nullptr, text);
    EXPECT_EQ(view->m_dATextScale, 0);
    EXPECT_EQ(view->m_LogFont.lfCharSet, HANGUL_CHARSET);
    // FE-texts: tenths of a world unit at 1 world unit a pixel.
    text.TextSize = 200;
    text.TextSize2 = 1000;
    // For these texts the second size is a width, not a height: 200 tenths are 20 units or 20
    // pixels high, and 1000 tenths are 100 pixels wide.
    view->SetFETextStyle(nullptr, text);
    EXPECT_EQ(view->m_LogFont.lfHeight, 20);
    EXPECT_EQ(view->m_nFETextWidth, 100);
}

TEST(ViewPortDraw, ATransparentLayerMasksThePictureBelow)
{
    CGeoXLayerManager manager;
    XLAYER_CTRL line = Layer(XLAYER_LINE, XLAYER_TRANSPARENT);
    SetStyle(line, LINE_ATTR{0, 1, RGB(0x3C, 0xFF, 0x0F)});
    manager.m_pLayers = {line, Layer(XLAYER_LINE, 0)};
    manager.m_Header.LayerCount = 2;
    auto view = View(1);
    // Must come before DrawBegin, which paints the back buffer with this colour.
    view->SetBackgroundColor(RGB(0xF0, 0x0F, 0x55));
    view->SetLayerControls(&manager);
    Window host;
    DrawCanvas window;
    view->DrawBegin(&host, window.dc.get());
    view->SetLayerStyle(view->GetDrawDC(), 0);
    EXPECT_EQ(view->GetDrawDC()->GetROP2(), R2_MASKPEN);
    view->GetDrawDC()->MoveTo(10, 10);
    view->GetDrawDC()->LineTo(100, 10);
    // Pen and background are combined bit by bit with AND: 3C and F0 give 30, FF and 0F give 0F,
    // 0F and 55 give 05.
    EXPECT_EQ(view->GetDrawDC()->GetPixel(50, 10), RGB(0x30, 0x0F, 0x05));
    // The second layer is not transparent, so it has to bring the normal pen mode back; otherwise
    // it would go on masking.
    view->SetLayerStyle(view->GetDrawDC(), 1);
    EXPECT_EQ(view->GetDrawDC()->GetROP2(), R2_COPYPEN);
    view->SetUserCustomStyle(4, 5);
    view->Flush();
    // Each SetLayerStyle reports its layer with 2443, and SetUserCustomStyle sends 2425 with its
    // first value. They are checked without running the event loop, so they must arrive during the
    // calls.
    const std::vector<std::pair<std::uint32_t, std::intptr_t>> expected = {{2443, 0}, {2443, 1}, {2425, 4}};
    EXPECT_EQ(host.messages, expected);
}

TEST(ViewPortDraw, ALayerOutOfRangeIsReportedAfterThePaint)
{
    auto scripted = ScriptedInteraction::Install();
    CGeoXLayerManager manager;
    auto view = View(1);
    view->SetLayerControls(&manager);
    DrawCanvas window;
    view->DrawBegin(nullptr, window.dc.get());
    const LOGPEN pen = view->m_LogPen;
    // The manager has no layers, so 3 is out of range. The current pen description must stay
    // untouched, and the error has to wait, since a message box inside a paint would start a
    // nested event loop.
    view->SetLayerStyle(view->GetDrawDC(), 3);
    EXPECT_TRUE(scripted->Transcript().empty());  // not inside the paint
    EXPECT_EQ(view->m_LogPen, pen);
    view->Flush();
    // The answer is queued first, because the message box opens while processEvents runs.
    scripted->AnswerMsgBox(forms::vbOK);
    QCoreApplication::processEvents();
    // The layer asked for is named.
    EXPECT_EQ(scripted->Messages(), (std::vector<QString>{QStringLiteral("Error...!!!!!!\n(layer 3)")}));
}

TEST(ViewPortDraw, CustomStyleNeedsAWindow)
{
    auto view = View(1);
    // The window becomes known in DrawBegin, so until then there is nobody to notify and the call
    // must return quietly.
    view->SetUserCustomStyle(1, 2);  // before any cycle: nothing happens
    EXPECT_EQ(view->m_hWnd, nullptr);
}

TEST(ViewPortDraw, SymbolsAreCentredOnThePoint)
{
    CGeoXLayerManager manager;
    manager.m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
    manager.m_ImageList.Add(Symbol(10, 10), RGB(255, 255, 255));
    auto view = View(1);
    view->SetLayerControls(&manager);
    DrawCanvas window(200, 100, QColor(0, 200, 0));
    view->SetBackgroundColor(RGB(0, 200, 0));
    view->DrawBegin(nullptr, window.dc.get());
    // The point marks the cell's centre: 100 − 16 = 84 and 50 − 16 = 34 give the corner, and the
    // block starts 10 further on.
    view->DrawSymbol(&manager, 0, 100, 50);
    // The black block runs from (10, 10) to (16, 16) of the cell, whose corner is (84, 34).
    EXPECT_EQ(view->GetDrawDC()->GetPixel(94, 44), RGB(0, 0, 0));
    EXPECT_EQ(view->GetDrawDC()->GetPixel(100, 50), RGB(0, 0, 0));
    EXPECT_EQ(view->GetDrawDC()->GetPixel(93, 44), RGB(0, 200, 0));  // white is transparent
    view->DrawSelectedSymbol(&manager, 0, 150, 50);
    // A selected symbol is mixed with a highlight, so the pixel is neither the symbol's black nor
    // the green beneath it.
    const COLORREF blended = view->GetDrawDC()->GetPixel(150, 50);
    EXPECT_NE(blended, RGB(0, 0, 0));
    EXPECT_NE(blended, RGB(0, 200, 0));
    view->DrawSymbol(&manager, 5, 30, 30);  // an index the list does not hold draws nothing
    EXPECT_EQ(view->GetDrawDC()->GetPixel(30, 30), RGB(0, 200, 0));
    view->Flush();
    // Drawing symbols does not choose a layer; the number is still 0 because SetLayerStyle was not
    // called.
    EXPECT_EQ(view->GetLayerNumber(), 0);
}

TEST(ViewPortDraw, DrawBitmapRepaintsTheLastPicture)
{
    auto view = View(1);
    DrawCanvas window(200, 100, Qt::black);
    view->DrawBegin(nullptr, window.dc.get());
    view->Flush();
    DrawCanvas other(200, 100, Qt::black);
    // The back buffer outlives the cycle and can be copied to another DC without a new DrawBegin.
    // The last corner shows that the full area is copied.
    view->DrawBitmap(other.dc.get());
    EXPECT_EQ(other.At(199, 99), Background);
}

}  // namespace

namespace {

// A window that runs one draw cycle per paint on a DC over itself, as the map control does.
class MapWindow : public QWidget {
public:
    MapWindow()
    {
        // The widget and the client rectangle must agree in size, as the back buffer is made from
        // the rectangle.
        resize(120, 80);
        const RECT client{0, 0, 120, 80};
        view.SetWindowInfo(&client, 1);
        view.SetLocation(100, 100, 1.0, 1);
        view.SetBackgroundColor(RGB(10, 20, 30));
    }
    CGeoViewPort view;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        // Qt allows painting on a widget only inside its paint event, so the DC lives for this
        // call alone. Flush has to run before it goes out of scope, since that is what copies the
        // picture to it.
        gdi::Dc dc(this);
        view.DrawBegin(this, &dc);
        view.SetLineStyle(view.GetDrawDC(), LINE_ATTR{0, 1, RGB(255, 0, 0)});
        view.GetDrawDC()->MoveTo(0, 40);
        view.GetDrawDC()->LineTo(120, 40);
        view.Flush();
    }
};

TEST(ViewPortDraw, AWindowPaintsThroughItsOwnDc)
{
    MapWindow window;
    // Grabbing renders the widget without showing it and runs paintEvent on the way. More than one
    // paint is allowed, so the count is checked as at least 1.
    const QImage picture = window.grab().toImage();
    EXPECT_GE(window.paints, 1);
    // The mask drops the alpha byte, which is not part of the comparison.
    EXPECT_EQ(picture.pixel(5, 5) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    EXPECT_EQ(picture.pixel(60, 40) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
}

}  // namespace
