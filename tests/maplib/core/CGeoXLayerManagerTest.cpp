// The layer control file and its manager: reading in drawing order, saving with orders renumbered
// and the symbol strip, names, bad files, and the style dialogs of each layer kind.
#include "maplib/core/CGeoXLayerManager.h"
#include "tests/support/LeftBeside.h"
#include "tests/support/FileSizeLimit.h"

#include "maplib/ui/layerdialogs/GeAreaAttr.h"
#include "maplib/ui/layerdialogs/GeBuildingAttr.h"
#include "maplib/ui/layerdialogs/GeFETextAttr.h"
#include "maplib/ui/layerdialogs/GeLineAttr.h"
#include "maplib/ui/layerdialogs/GeSymbolAttr.h"
#include "maplib/ui/layerdialogs/GeTextAttr.h"
#include "platform/gdi/CodePage.h"
#include "tests/support/ScriptedInteraction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Short form of a layer record. Record turns it into an XLAYER_CTRL, Bytes joins such records into
// a file image and Write puts that on disk, so a test can give Open a file built field by field.
struct LayerWanted {
    std::int32_t type;
    std::int32_t id;
    std::uint32_t order;
    const char* name;  // UTF-8
};

// The name goes in as code page 949 bytes, so "도로" takes 4 bytes here and 6 in UTF-8. The copy
// brings no terminating zero and checks no length, so a name must stay shorter than the Name
// field.
XLAYER_CTRL Record(const LayerWanted& wanted)
{
    XLAYER_CTRL layer;
    layer.Type = wanted.type;
    layer.LayerID = wanted.id;
    layer.Order = wanted.order;
    const std::string name = gdi::Utf8ToCp949(wanted.name);
    std::memcpy(layer.Name, name.data(), name.size());
    return layer;
}

// Lays out header, records and symbol strip in file order. The count is a separate argument, not
// layers.size(), so that a test can write a header that disagrees with the records behind it.
std::string Bytes(const std::vector<XLAYER_CTRL>& layers, std::int32_t count, const std::string& strip = {})
{
    XIC_HDR header;
    header.Reserved1[0] = 0x5A;  // kept as read
    header.LayerCount = count;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(layers.data()), layers.size() * sizeof(XLAYER_CTRL));
    return bytes + strip;
}

// Binary mode keeps each byte as stored, which the size and offset checks need. A file that cannot
// be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Replaces what the path held before. The stream closes on return, so the bytes are written out
// before a test calls Open.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own fixture object and so its own temporary directory, removed with its files
// when the fixture goes. File names may therefore repeat between tests.
class LayerManager : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(LayerManager, RecordsComeInOrderAndSaveRenumbered)
{
    const std::string path = Path("roads.XIC");
    // The file holds orders 5, 2, 9, so reading in file order would fail the checks below. Two
    // names differ only in case, to show that the lookup by name minds case.
    Write(path, Bytes({Record({4, 50, 5, "roads"}), Record({8, 20, 2, "Roads"}), Record({16, 90, 9, "도로"})}, 3));
    CGeoXLayerManager manager;
    EXPECT_EQ(manager.IsOpen(), 0);
    // Open returns the size of the records read, here 3 * 224 = 672 bytes, without the 76-byte
    // header.
    EXPECT_EQ(manager.Open(path.c_str()), 3 * 224);
    EXPECT_EQ(manager.IsOpen(), 1);
    ASSERT_EQ(manager.GetLayerCount(), 3);
    EXPECT_EQ(manager.GetLayer(0)->Order, 2u);
    EXPECT_EQ(manager.GetLayer(1)->Order, 5u);
    EXPECT_EQ(manager.GetLayer(2)->Order, 9u);
    EXPECT_EQ(manager.GetLayerName(2), "도로");
    EXPECT_EQ(manager.m_ImageList.GetImageCount(), 0);

    EXPECT_EQ(manager.GetLayerID("roads"), 50);
    EXPECT_EQ(manager.GetLayerID("Roads"), 20);
    EXPECT_EQ(manager.GetLayerID("도로"), 90);
    EXPECT_EQ(manager.GetLayerID("road"), -1);
    EXPECT_EQ(manager.GetLayerID(nullptr), -1);

    EXPECT_EQ(manager.Save(), 1);
    const std::string saved = ReadAll(path);
    ASSERT_EQ(saved.size(), 76u + 224u * 3);  // no symbols: header and records only
    // The marker byte set by Bytes shows that the header is written back from what was read and
    // not built anew.
    EXPECT_EQ(static_cast<unsigned char>(saved[0]), 0x5A);
    CGeoXLayerManager again;
    ASSERT_EQ(again.Open(path.c_str()), 3 * 224);
    // Orders 2, 5, 9 were saved as 0, 1, 2. LayerID is not renumbered: the layer with ID 20 had
    // the lowest order and now comes first.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(again.GetLayer(k)->Order, static_cast<std::uint32_t>(k));
    EXPECT_EQ(again.GetLayer(0)->LayerID, 20);
    EXPECT_EQ(again.m_ImageList.GetImageCount(), 0);
}

TEST_F(LayerManager, TheSameNameGivesTheFirstInSortedOrder)
{
    const std::string path = Path("same.XIC");
    // ID 1 is first in the file, but order 3 sorts ID 2 ahead of order 7, so a lookup made in file
    // order would give 1.
    Write(path, Bytes({Record({4, 1, 7, "x"}), Record({4, 2, 3, "x"})}, 2));
    CGeoXLayerManager manager;
    manager.Open(path.c_str());
    EXPECT_EQ(manager.GetLayerID("x"), 2);
}

TEST_F(LayerManager, SymbolsSaveAsATwentyFourBitStripAndComeBack)
{
    for (int symbols : {1, 3}) {
        const std::string path = Path("symbols.XIC");
        Write(path, Bytes({Record({33, 1, 0, "a"}), Record({4, 2, 1, "b"})}, 2));
        CGeoXLayerManager manager;
        ASSERT_EQ(manager.Open(path.c_str()), 448);
        QImage strip(32 * symbols, 32, QImage::Format_RGB32);
        strip.fill(Qt::white);
        // Marks each 32-pixel cell with its own place and colour, so that swapped or shifted cells
        // show. For k = 2 the pixel is at x = 64 + 4 + 2 = 70 with green 20.
        for (int k = 0; k < symbols; ++k)
            strip.setPixel(32 * k + 4 + k, 5, qRgb(200, 10 * k, 0));
        manager.m_ImageList.Add(strip, RGB(255, 255, 255));
        ASSERT_EQ(manager.Save(), 1);
        const std::string saved = ReadAll(path);
        const std::size_t records = 76 + 224 * 2;
        // A bitmap has 14 + 40 = 54 header bytes. One symbol takes 32 * 32 * 3 = 3072 bytes, and a
        // row is a multiple of 96 bytes, so no row padding is added. One symbol gives 524 + 54 +
        // 3072 = 3650 bytes.
        ASSERT_EQ(saved.size(), records + 54 + 3072u * static_cast<std::size_t>(symbols));
        EXPECT_EQ(saved.substr(records, 2), "BM");
        std::uint16_t bits = 0;
        // Bits per pixel stand 14 bytes into the info header, which itself follows the 14-byte
        // file header. The image size checked next stands at 20.
        std::memcpy(&bits, saved.data() + records + 14 + 14, 2);
        EXPECT_EQ(bits, 24);
        std::uint32_t imageSize = 0;
        std::memcpy(&imageSize, saved.data() + records + 14 + 20, 4);
        EXPECT_EQ(imageSize, 3072u * static_cast<std::uint32_t>(symbols));

        CGeoXLayerManager again;
        ASSERT_EQ(again.Open(path.c_str()), 448);
        ASSERT_EQ(again.m_ImageList.GetImageCount(), symbols);
        for (int k = 0; k < symbols; ++k) {
            const QImage& image = again.m_ImageList.Image(k);
            // qRgb gives alpha 255, so this also checks that the drawn pixel came back opaque.
            EXPECT_EQ(image.pixel(4 + k, 5), qRgb(200, 10 * k, 0));
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // white is the mask
        }
    }
}

TEST_F(LayerManager, BadFilesOpenNothing)
{
    const std::string good = Bytes({Record({4, 1, 0, "a"}), Record({4, 2, 1, "b"})}, 2);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string strip;
    {
        // A strip whose header claims more bytes than follow.
        strip = std::string("BM") + std::string(12, '\0') + std::string(40, '\0');
        const std::uint32_t size = 100000;
        // The file size field of a bitmap starts at byte 2. It claims 100000 bytes where only the
        // 54 header bytes follow the records.
        std::memcpy(strip.data() + 2, &size, 4);
    }
    // The last case has a count whose size in bytes, 0x7FFFFFFF * 224, does not fit in 32 bits, so
    // a check made in 32-bit arithmetic could be passed by wraparound.
    const Case cases[] = {
        {"more layers than the file holds", Bytes({Record({4, 1, 0, "a"})}, 2)},
        {"a negative layer count", Bytes({}, -1)},
        {"shorter than the header", good.substr(0, 40)},
        {"a huge layer count", Bytes({}, 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        const std::string path = Path("bad.XIC");
        Write(path, c.bytes);
        CGeoXLayerManager manager;
        EXPECT_EQ(manager.Open(path.c_str()), 0) << c.name;
        EXPECT_EQ(manager.IsOpen(), 0) << c.name;
        EXPECT_EQ(manager.GetLayerCount(), 0) << c.name;
        // The path is kept even when the open fails.
        EXPECT_EQ(manager.m_strPath, path) << c.name;
    }
    // A bad strip leaves the symbols empty, the records read.
    const std::string path = Path("badstrip.XIC");
    Write(path, good + strip);
    CGeoXLayerManager manager;
    // The result counts records only, so a rejected strip does not change it: 2 * 224 = 448.
    EXPECT_EQ(manager.Open(path.c_str()), 448);
    EXPECT_EQ(manager.m_ImageList.GetImageCount(), 0);
    // A missing file.
    EXPECT_EQ(manager.Open(Path("missing.XIC").c_str()), 0);
}

TEST_F(LayerManager, ACountOfZeroOpensWithNoRecords)
{
    const std::string path = Path("empty.XIC");
    Write(path, Bytes({}, 0));
    CGeoXLayerManager manager;
    // Zero is also what a failed open returns, so the return value alone does not tell an empty
    // file from a bad one.
    EXPECT_EQ(manager.Open(path.c_str()), 0);
    EXPECT_EQ(manager.GetLayerCount(), 0);
    EXPECT_EQ(manager.GetLayerID("a"), -1);
}

TEST_F(LayerManager, SavingUnopenedSaysSoAndAFailedSaveKeepsTheOldFile)
{
    auto scripted = ScriptedInteraction::Install();
    // The answer has to be in place before Save shows its message box.
    scripted->AnswerMsgBox(forms::vbOK);
    CGeoXLayerManager manager;
    EXPECT_EQ(manager.Save(), 0);
    EXPECT_EQ(scripted->Messages(), (std::vector<QString>{QStringLiteral("오픈되지 않았습니다.")}));

    const std::string path = Path("keep.XIC");
    // Order 3 would be saved as 0, so a save that got through would change the bytes and fail the
    // comparison below.
    const std::string original = Bytes({Record({4, 1, 3, "a"})}, 1);
    Write(path, original);
    ASSERT_EQ(manager.Open(path.c_str()), 224);
    // A full disk: the save fails and the file stays whole, with no temporary file beside it.
    {
        FileSizeLimit full(1);
        // Without this check a limit that did not take hold would look like a fault in Save. The
        // limit lasts only to the end of the block.
        ASSERT_TRUE(full.Active());
        EXPECT_EQ(manager.Save(), 0);
    }
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_TRUE(LeftBeside(path).empty());
}

// Answers every style dialog through the hook with one function, then restores the previous hook.
struct Hook {
    // SetModalHook hands back the hook it replaces, which is held here for the destructor. The
    // object must live as long as the ShowProperty calls it answers.
    explicit Hook(CLayerStyleDialog::ModalHook hook) : previous(CLayerStyleDialog::SetModalHook(std::move(hook))) {}
    ~Hook() { CLayerStyleDialog::SetModalHook(std::move(previous)); }
    CLayerStyleDialog::ModalHook previous;
};

// One styled layer of each kind that has a dialog: line, area, building, text, FE-text, symbol.
std::vector<XLAYER_CTRL> StyledLayers()
{
    XLAYER_CTRL line = Record({4, 1, 0, "line"});
    SetStyle(line, LINE_ATTR{1, 2, RGB(1, 2, 3)});
    XLAYER_CTRL area = Record({8, 2, 1, "area"});
    SetStyle(area, AREA_ATTR{0, 1, RGB(4, 5, 6), 2, 3, RGB(7, 8, 9)});
    XLAYER_CTRL building = Record({10, 3, 2, "building"});
    SetScale3D(building, 5000);
    XLAYER_CTRL text = Record({16, 4, 3, "text"});
    // The text and FE-text layers share these values, so the tests can show how each dialog reads
    // the same attributes.
    TEXT_ATTR t;
    t.TextSize = 10;
    t.TextSize2 = 14;
    t.Alignment = 24;
    t.SymbolIndex = 2;
    t.TextFlags = XTEXT_BOLD;
    std::strcpy(t.FaceName, "Arial");
    SetStyle(text, t);
    XLAYER_CTRL fetext = Record({19, 5, 4, "fe"});
    SetStyle(fetext, t);
    XLAYER_CTRL symbol = Record({33, 6, 5, "symbol"});
    SetStyle(symbol, SYMBOL_ATTR{3});
    return {line, area, building, text, fetext, symbol};
}

TEST_F(LayerManager, EachKindOpensItsDialogAndCancelChangesNothing)
{
    CGeoXLayerManager manager;
    manager.m_pLayers = StyledLayers();
    // These four types have no style dialog, so ShowProperty must pass over them without calling
    // the hook.
    for (const LayerWanted& other : {LayerWanted{9, 7, 6, "strip"}, LayerWanted{17, 8, 7, "atext"}, LayerWanted{18, 9, 8, "etext"},
                              LayerWanted{34, 10, 9, "ext"}})
        manager.m_pLayers.push_back(Record(other));
    // The layers were put in without Open, so the header count has to be set by hand to match
    // them.
    manager.m_Header.LayerCount = 10;
    const std::vector<XLAYER_CTRL> before = manager.m_pLayers;

    std::vector<int> seen;
    {
        Hook hook([&](CLayerStyleDialog& dialog) {
            seen.push_back(dialog.DialogId());
            return CLayerStyleDialog::IDCANCEL;
        });
        // Runs one step past both ends of the ten layers. Of the twelve calls only the first six
        // layers bring up a dialog.
        for (int k = -1; k <= 10; ++k)
            manager.ShowProperty(k);
    }
    EXPECT_EQ(seen, (std::vector<int>{1002, 1003, 1007, 1001, 1008, 1006}));
    // Compares whole records byte by byte, so a change outside the style, such as in Flags, is
    // caught too.
    EXPECT_EQ(std::memcmp(manager.m_pLayers.data(), before.data(), before.size() * sizeof(XLAYER_CTRL)), 0);
}

TEST_F(LayerManager, OkWritesTheEditedStyleBack)
{
    CGeoXLayerManager manager;
    manager.m_pLayers = StyledLayers();
    manager.m_Header.LayerCount = 6;
    // The text dialog is expected to have a created image list, even one with no symbols in it.
    manager.m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);

    // One hook serves all six dialogs. The static_cast in each case is not checked at run time, so
    // each dialog number must stay paired with its class.
    Hook hook([&](CLayerStyleDialog& dialog) {
        switch (dialog.DialogId()) {
        case 1002: {
            auto& d = static_cast<GeLineAttr&>(dialog);
            EXPECT_EQ(d.m_LineStyle.GetSelectedStyle(), 1);
            EXPECT_EQ(d.GetLineWidth(), 2);
            d.m_LineStyle.SetSelectedStyle(7);
            d.m_LineColor.SetColor(RGB(9, 9, 9));
            d.SetLineWidth(300);  // held to 255
            break;
        }
        case 1003: {
            auto& d = static_cast<GeAreaAttr&>(dialog);
            EXPECT_EQ(d.GetFillStyle(), 2);
            EXPECT_EQ(d.GetTransparent(), 0);
            d.SetFillStyle(7);  // not in the table: stays
            EXPECT_EQ(d.GetFillStyle(), 2);
            d.SetFillStyle(1);
            d.SetTransparent(1);
            d.SetFillColor(RGB(1, 1, 1));
            break;
        }
        case 1007: {
            auto& d = static_cast<GeBuildingAttr&>(dialog);
            EXPECT_EQ(d.GetScale3D(), 5000);
            d.SetScale3D(800);
            break;
        }
        case 1001: {
            auto& d = static_cast<GeTextAttr&>(dialog);
            EXPECT_EQ(d.GetMaxHeight(), 10);
            EXPECT_EQ(d.IsBold(), 1);
            EXPECT_EQ(d.GetAlignment(), 24);
            EXPECT_EQ(d.GetFaceName(), "Arial");
            EXPECT_EQ(d.GetSymbolIndex(), 2);
            EXPECT_TRUE(d.m_ImageList.IsCreated());
            // The font height goes to both text sizes, so TextSize 10 and TextSize2 14 both become
            // 18. Weight 400 is normal, which drops the bold flag.
            d.m_Font.lfHeight = 18;
            d.m_Font.lfWeight = 400;
            const std::string face = gdi::Utf8ToCp949("굴림체");
            // The copy below brings no terminating zero, so the field is cleared first to end the
            // 6-byte name.
            std::memset(d.m_Font.lfFaceName, 0, LF_FACESIZE);
            std::memcpy(d.m_Font.lfFaceName, face.data(), face.size());
            d.SetAlignment(10);
            d.m_bHalo = 1;
            d.m_nSymbol = 4;
            break;
        }
        case 1008: {
            auto& d = static_cast<GeFETextAttr&>(dialog);
            // The font height is 12 although TextSize is 10: this dialog keeps the layer's sizes
            // apart from its font, as string height and width.
            EXPECT_EQ(d.m_Font.lfHeight, 12);
            EXPECT_EQ(d.GetStringHeight(), 10);
            EXPECT_EQ(d.GetStringWidth(), 14);
            d.m_nHeight = 30;
            // Unlike the line width, this value is not held to 255 and comes back as 400.
            d.m_nWidth = 400;
            d.m_bTransparent = 1;
            break;
        }
        case 1006: {
            auto& d = static_cast<GeSymbolAttr&>(dialog);
            EXPECT_EQ(d.GetSymbolIndex(), 3);
            d.SetSymbolIndex(5);
            break;
        }
        default:
            ADD_FAILURE() << dialog.DialogId();
        }
        return CLayerStyleDialog::IDOK;
    });
    for (int k = 0; k < 6; ++k)
        manager.ShowProperty(k);

    const LINE_ATTR l = GetStyle<LINE_ATTR>(manager.m_pLayers[0]);
    EXPECT_EQ(l.LineStyle, 7);
    EXPECT_EQ(l.LineWidth, 255);
    EXPECT_EQ(l.LineColor, RGB(9, 9, 9));
    const AREA_ATTR a = GetStyle<AREA_ATTR>(manager.m_pLayers[1]);
    EXPECT_EQ(a.FillStyle, 1);
    EXPECT_EQ(a.FillColor, RGB(1, 1, 1));
    // The hook never touched the hatch style, so the value from StyledLayers must survive the
    // write back.
    EXPECT_EQ(a.HatchStyle, 3);
    // An area keeps transparency in the layer's Flags, while the FE-text layer keeps it in
    // TextFlags beside the bold bit it already had.
    EXPECT_EQ(manager.m_pLayers[1].Flags, XLAYER_TRANSPARENT);
    EXPECT_EQ(GetScale3D(manager.m_pLayers[2]), 800);
    EXPECT_EQ(manager.m_pLayers[2].Flags, 0u);
    const TEXT_ATTR text2 = GetStyle<TEXT_ATTR>(manager.m_pLayers[3]);
    EXPECT_EQ(text2.TextSize, 18);
    EXPECT_EQ(text2.TextSize2, 18);
    EXPECT_EQ(text2.TextFlags, XTEXT_HALO);
    EXPECT_EQ(text2.Alignment, 10);
    EXPECT_EQ(text2.SymbolIndex, 4);
    EXPECT_EQ(gdi::Cp949ToUtf8(text2.FaceName), "굴림체");
    const TEXT_ATTR fe = GetStyle<TEXT_ATTR>(manager.m_pLayers[4]);
    EXPECT_EQ(fe.TextSize, 30);
    EXPECT_EQ(fe.TextSize2, 400);
    EXPECT_EQ(fe.TextFlags, XTEXT_BOLD | XTEXT_TRANSPARENT);
    EXPECT_EQ(GetStyle<SYMBOL_ATTR>(manager.m_pLayers[5]).SymbolIndex, 5);
}

}  // namespace
