// The layer control dialog over a five-layer control file: the list, the switches, the style dialogs,
// the scale range, the order, apply, save and the symbol bitmaps.
#include "maplib/core/CGeoXLayerManager.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/layerdialogs/GeLayerControlDlg.h"
#include "maplib/ui/layerdialogs/GeVisibleRange.h"
#include "maplib/ui/pickers/CSymbolListDlg.h"
#include "platform/gdi/CodePage.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Builds one layer record, with the type doubling as its id and the same scale range for every
// layer, so tests can tell rows apart by type, name and flags.
XLAYER_CTRL Layer(std::int32_t type, const char* name, std::uint32_t flags)
{
    XLAYER_CTRL layer;
    layer.Type = type;
    layer.LayerID = type;
    layer.Flags = flags;
    layer.MaxZ = 50000;
    layer.MinZ = 100;
    const std::string cp949 = gdi::Utf8ToCp949(name);
    // The limit counts CP949 bytes, not characters: a Hangul syllable takes two, so at most 49
    // whole ones fit. No terminator is copied.
    std::memcpy(layer.Name, cp949.data(), std::min<std::size_t>(cp949.size(), 99));
    return layer;
}

// Gives each test a fresh dialog over a control file of five layers. Two tables matter: live is
// what the program would be using, and the dialog's working copy takes the edits made through the
// list and buttons. Tests change the copy with double clicks or button ids, then compare it with
// live, which changes only when the edits are applied. Message boxes and file dialogs are answered
// by the script, style and symbol dialogs by modal hooks.
class LayerControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("map.XIC")).toStdString();
        // Five different classes with different flags. As the list shows them, 0x02 is column 3,
        // 0x01 column 4, 0x04 column 5 and 0x10 column 8.
        const std::vector<XLAYER_CTRL> layers = {Layer(4, "도로", 0x02), Layer(8, "호수", 0x04), Layer(17, "지명", 0x03),
                                                 Layer(33, "기호", 0x00), Layer(34, "확장기호", 0x10)};
        XIC_HDR header;
        header.LayerCount = 5;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(&header), sizeof header);
        file.write(reinterpret_cast<const char*>(layers.data()), static_cast<std::streamsize>(layers.size() * sizeof(XLAYER_CTRL)));
        // Closed here so that the buffered records are on disk before Open reads them.
        file.close();
        ASSERT_GT(live.Open(path.c_str()), 0);
        // The file written above ends after its records and has no symbols, so two are added in
        // memory, one black and one dark green. Neither contains the white passed as the mask
        // colour.
        live.m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
        for (int i = 0; i < 2; ++i) {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(QColor(0, 100 * i, 0));
            live.m_ImageList.Add(image, RGB(255, 255, 255));
        }
        // Comes last, once live holds its layers and symbols, since the dialog works from them.
        dlg = std::make_unique<GeLayerControlDlg>(nullptr, &live);
    }
    void TearDown() override
    {
        // The hooks outlive a test, and one of them captures a local by reference; left in place,
        // it would be called with that local gone.
        ui::SetModalHook(nullptr);
        CLayerStyleDialog::SetModalHook(nullptr);
    }
    GeLayerListCtrl& List() { return dlg->m_List; }
    // Makes the selection exactly these rows: all rows are cleared first, so nothing stays
    // selected from an earlier step. An empty list selects nothing.
    void Select(std::initializer_list<int> rows)
    {
        for (int row = 0; row < List().GetItemCount(); ++row)
            List().SetItemState(row, 0, LVIS_SELECTED);
        for (int row : rows)
            List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The id must name a push button; for anything else the cast gives null and the call fails.
    void Click(int id) { qobject_cast<QPushButton*>(ui::GetDlgItem(dlg.get(), id))->click(); }
    const XLAYER_CTRL& Copy(int row) { return dlg->WorkingCopy()->m_pLayers[static_cast<std::size_t>(row)]; }

    QTemporaryDir dir;
    std::string path;
    // Declared before dlg and so destroyed after it, because the dialog is given this object's
    // address.
    CGeoXLayerManager live;
    std::unique_ptr<GeLayerControlDlg> dlg;
    ScriptedInteraction::Guard script = ScriptedInteraction::Install();
};

TEST_F(LayerControlTest, ListsTheLayersWithTheirClasses)
{
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("레이어 정보"));
    ASSERT_EQ(List().GetColumnCount(), 9);
    EXPECT_EQ(List().headerItem()->text(8), QStringLiteral("CustomStyle"));
    ASSERT_EQ(List().GetItemCount(), 5);
    const char* classes[] = {"Line", "Area", "Text", "Symbol", "ExtSymbol"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(List().GetItemText(row, 1), QString::fromLatin1(classes[row]));
        EXPECT_EQ(List().GetItemText(row, 2), QString::fromLatin1(classes[row]));
    }
    EXPECT_EQ(List().GetItemText(0, 0), QStringLiteral("도로"));
    EXPECT_EQ(List().GetItemText(0, 3), QStringLiteral("True"));
    EXPECT_EQ(List().GetItemText(1, 5), QStringLiteral("True"));
    EXPECT_EQ(List().GetItemText(2, 4), QStringLiteral("True"));
    EXPECT_EQ(List().GetItemText(4, 8), QStringLiteral("True"));
    EXPECT_EQ(List().GetItemText(0, 6), QStringLiteral("50000"));
    EXPECT_EQ(List().GetItemText(0, 7), QStringLiteral("100"));
    EXPECT_EQ(GeLayerListCtrl::ClassName(9), QStringLiteral("Tristrip"));
    // A type without a class gives an empty name, not an error.
    EXPECT_EQ(GeLayerListCtrl::ClassName(5), QString());
}

TEST_F(LayerControlTest, DoubleClickingShowTogglesThatRecordOnly)
{
    // Column 3 flips bit 0x02 and column 8 flips 0x10. Row 3 starts at 0, so its flags go to 0x02,
    // back to 0, then to 0x10.
    List().OnDblclk(3, 3);
    EXPECT_EQ(List().GetItemText(3, 3), QStringLiteral("True"));
    EXPECT_EQ(Copy(3).Flags, 0x02u);
    for (int row : {0, 1, 2, 4})
        EXPECT_EQ(Copy(row).Flags, live.m_pLayers[static_cast<std::size_t>(row)].Flags);
    List().OnDblclk(3, 3);
    EXPECT_EQ(List().GetItemText(3, 3), QStringLiteral("False"));
    EXPECT_EQ(Copy(3).Flags, 0u);
    List().OnDblclk(3, 8);
    EXPECT_EQ(Copy(3).Flags, 0x10u);
    EXPECT_EQ(live.m_pLayers[3].Flags, 0u);  // the live table waits for apply
    List().OnDblclk(7, 3);                    // below the last row: nothing
}

TEST_F(LayerControlTest, TheDisplayCellOpensTheStyleDialogOfTheClass)
{
    std::vector<int> opened;
    CLayerStyleDialog::SetModalHook([&opened](CLayerStyleDialog& dialog) {
        opened.push_back(dialog.DialogId());
        // Cancelling closes each dialog at once and leaves the layer's style alone.
        return CLayerStyleDialog::IDCANCEL;
    });
    for (int row = 0; row < 5; ++row)
        List().OnDblclk(row, 2);
    // Five rows yield four dialog ids, so not every class opens a style dialog.
    EXPECT_EQ(opened, (std::vector<int>{1002, 1003, 1001, 1006}));
}

TEST_F(LayerControlTest, NoPreviewInANarrowColumn)
{
    // The preview starts two blanks into the cell and needs at least six more pixels: five give an
    // empty rectangle, six do not.
    const int offset = 2 * List().fontMetrics().horizontalAdvance(QLatin1Char(' '));
    EXPECT_TRUE(List().PreviewRect(QRect(0, 0, offset + 5, 16)).isEmpty());
    EXPECT_FALSE(List().PreviewRect(QRect(0, 0, offset + 6, 16)).isEmpty());
    List().setColumnWidth(2, offset + 5);
    dlg->show();
    List().grab();  // drawing the rows with the narrow column must not fail
}

TEST_F(LayerControlTest, AVisibleRangeGoesToEverySelectedRowButNotIntoTheCells)
{
    CLayerStyleDialog::SetModalHook([](CLayerStyleDialog& dialog) {
        // Casting to a reference throws if some other dialog was opened, so the test cannot pass
        // by accident.
        auto& range = dynamic_cast<GeVisibleRange&>(dialog);
        EXPECT_EQ(range.m_nMaxScale, 50000);
        range.m_nMaxScale = 25000;
        range.m_nMinScale = 500;
        return CLayerStyleDialog::IDOK;
    });
    Select({0, 2, 4});
    Click(1003);
    for (int row : {0, 2, 4}) {
        EXPECT_EQ(Copy(row).MaxZ, 25000);
        EXPECT_EQ(Copy(row).MinZ, 500);
        // The records already hold 25000 while the cells keep the old text, so a reader of the
        // current range must use the record.
        EXPECT_EQ(List().GetItemText(row, 6), QStringLiteral("50000"));
    }
    EXPECT_EQ(Copy(1).MaxZ, 50000);
}

TEST_F(LayerControlTest, RefusedSelectionsAndMoves)
{
    struct Case {
        std::initializer_list<int> rows;
        int button;
        const char* message;
    };
    // Setting the range (1003) takes several rows, so it is refused only with none selected;
    // moving up (1023) or down (1024) needs exactly one.
    const Case cases[] = {{{}, 1003, "선택된 항목이 없습니다."},
                          {{}, 1023, "선택된 항목이 없습니다."},
                          {{}, 1024, "선택된 항목이 없습니다."},
                          {{1, 2}, 1023, "하나의 항목만 선택하십시오."},
                          {{1, 2}, 1024, "하나의 항목만 선택하십시오."}};
    for (const Case& c : cases) {
        Select(c.rows);
        script->Clear();
        // The answer has to be queued before the click, because the message box asks for it during
        // the click.
        script->AnswerMsgBox(forms::vbOK);
        Click(c.button);
        ASSERT_EQ(script->Messages().size(), 1u) << c.button;
        EXPECT_EQ(script->Messages().front(), QString::fromUtf8(c.message));
    }
    script->Clear();
    Select({0});
    Click(1023);  // the top layer up: nothing
    Select({4});
    Click(1024);  // the bottom layer down: nothing
    EXPECT_EQ(List().GetItemText(0, 0), QStringLiteral("도로"));
    EXPECT_EQ(List().GetItemText(4, 0), QStringLiteral("확장기호"));
    // Moving row 1 up swaps it with row 0, record and text alike, and the selection follows the
    // layer, so another click would act on the same one.
    Select({1});
    Click(1023);
    EXPECT_EQ(List().GetItemText(0, 0), QStringLiteral("호수"));
    EXPECT_EQ(List().SelectedItems(), (std::vector<int>{0}));
    EXPECT_EQ(Copy(0).Type, 8);
    // Nothing was asked since the last Clear: moves at either edge are ignored silently.
    EXPECT_TRUE(script->Transcript().empty());
}

TEST_F(LayerControlTest, ApplyThenCancelKeepsTheAppliedRecords)
{
    List().OnDblclk(3, 3);
    // Apply copies the edits to live. The later edit of row 0 stays in the working copy, and
    // cancel (2) drops it without undoing what was applied.
    Click(1022);
    EXPECT_EQ(live.m_pLayers[3].Flags, 0x02u);
    List().OnDblclk(0, 3);
    Click(2);
    EXPECT_EQ(live.m_pLayers[3].Flags, 0x02u);
    EXPECT_EQ(live.m_pLayers[0].Flags, 0x02u);  // not applied
}

TEST_F(LayerControlTest, SaveAndSaveAs)
{
    const std::string other = dir.filePath(QStringLiteral("other.XIC")).toStdString();
    script->AnswerSave(QString::fromStdString(other));
    List().OnDblclk(3, 3);
    Click(1002);
    ASSERT_EQ(script->FileRequests().size(), 1u);
    EXPECT_EQ(script->FileRequests().front().defaultExt, QStringLiteral("XIC"));
    EXPECT_TRUE(std::filesystem::exists(other));
    // Saving under another name does not move the working copy to that file, so the plain save
    // (1001) below still writes the original path.
    EXPECT_EQ(dlg->WorkingCopy()->m_strPath, path);
    Click(1001);
    // The header and the five records, then the symbol strip as a bitmap file image.
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GT(bytes.size(), 76u + 5u * 224u + 2u);
    // The bitmap follows directly on the header and records: 76 + 5 * 224 puts its first byte at
    // offset 1196.
    EXPECT_EQ(bytes.substr(76 + 5 * 224, 2), "BM");
    CGeoXLayerManager saved;
    ASSERT_GT(saved.Open(path.c_str()), 0);
    EXPECT_EQ(saved.m_pLayers[3].Flags, 0x02u);
    // The file in SetUp held no symbols, so these two can only come from the strip just saved.
    EXPECT_EQ(saved.m_ImageList.GetImageCount(), 2);
    // Saving writes the working copy and is not an apply: live keeps its old flags.
    EXPECT_EQ(live.m_pLayers[3].Flags, 0u);
}

TEST_F(LayerControlTest, AnEditedLabelIsShownNotStored)
{
    List().SetItemText(1, 0, QStringLiteral("새 이름"));
    // Even closing with OK (1) does not carry the cell's text into the record.
    Click(1);
    EXPECT_EQ(live.GetLayerName(1), "호수");
}

TEST_F(LayerControlTest, SymbolsOfAZibolFileAreRefused)
{
    // Sets the mark after the dialog was built, so the click must look at the header at that
    // moment. Only the five letters are copied, without a terminator.
    std::memcpy(dlg->WorkingCopy()->m_Header.Reserved1, "Zibol", 5);
    script->AnswerMsgBox(forms::vbOK);
    Click(1004);
    ASSERT_EQ(script->Messages().size(), 1u);
    EXPECT_EQ(script->Messages().front(), QStringLiteral("오픈된 파일에서는 지원되지 않습니다"));
}

TEST_F(LayerControlTest, TheSymbolDialogEditsTheWorkingCopy)
{
    // Plays the user inside the modal dialog: removes the first of two symbols and confirms. One
    // symbol is then left in the working copy, while live keeps both because nothing was applied.
    ui::SetModalHook([](QDialog& dialog) {
        auto& symbols = dynamic_cast<CSymbolListDlg&>(dialog);
        EXPECT_EQ(symbols.m_ImageList.GetImageCount(), 2);
        symbols.m_List->item(0)->setSelected(true);
        symbols.OnRemove();
        symbols.done(ui::IDOK);
        return ui::IDOK;
    });
    Click(1004);
    EXPECT_EQ(dlg->WorkingCopy()->m_ImageList.GetImageCount(), 1);
    EXPECT_EQ(live.m_ImageList.GetImageCount(), 2);
}

TEST_F(LayerControlTest, Screenshot)
{
    dlg->show();
    const QPixmap shot = dlg->grab();
    ASSERT_FALSE(shot.isNull());
    // Without this variable the test only checks that the dialog can be drawn; with it, the
    // picture is also saved in that folder, which is created if needed.
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/dialog_1000_layer_control.png")));
    }
}

}  // namespace
