#include "app/pagekit/ColorTable.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/GridProcedures.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/forms/TypedInput.h"
#include "platform/vb/VbKeys.h"
#include "platform/vb/VbRuntime.h"

const QString ColorTable::kColorWords[7] = {
    QStringLiteral("흑"), QStringLiteral("갈"), QStringLiteral("적"), QStringLiteral("황"),
    QStringLiteral("녹"), QStringLiteral("청"), QStringLiteral("백"),
};
const QString ColorTable::kAdjectives[2] = {QStringLiteral("암"), QStringLiteral("담")};

namespace {

const QString kSuffix = QStringLiteral("색");

int IndexOf(const QString* words, int count, const QString& word)
{
    for (int i = 0; i < count; ++i)
        if (words[i] == word)
            return i;
    return -1;
}

// The layer page's grid fpSpread: the grid of that name on the loaded form "frmLayerInfo", or its only
// grid; nullptr when the page is not loaded or its grid cannot be told.
grid::SpreadGrid* LayerPageGrid()
{
    for (forms::Form* form : forms::Forms()) {
        if (form->Name() != QLatin1String("frmLayerInfo"))
            continue;
        if (auto* named = form->findChild<grid::SpreadGrid*>(QStringLiteral("fpSpread")))
            return named;
        const QList<grid::SpreadGrid*> grids = form->findChildren<grid::SpreadGrid*>();
        return grids.size() == 1 ? grids.front() : nullptr;
    }
    return nullptr;
}

}  // namespace

ColorTable::ColorTable() : Form(QStringLiteral("ColorTable"))
{
    SetCaption(QStringLiteral("지층색"));
    resize(forms::ToPixels(3645), forms::ToPixels(4290));

    Frame1.SetCaption(QStringLiteral("형용사"));
    Frame1.Move(120, 120, 1000, 1200);
    Frame2.SetCaption(QStringLiteral("기본색"));
    Frame2.Move(1240, 120, 2280, 3000);
    Frame3.SetCaption(QStringLiteral("조합 1"));
    Frame3.Move(100, 260, 1000, 2620);
    Frame4.SetCaption(QStringLiteral("조합 2"));
    Frame4.Move(1180, 260, 1000, 2620);
    for (int i = 0; i < 2; ++i) {
        forms::CheckBox& c = Check1.Load(i, *this, Frame1);
        c.SetCaption(kAdjectives[i]);
        c.Move(150, 300 + i * 380, 700, 300);
    }
    for (int i = 0; i < 7; ++i) {
        forms::OptionButton& o = Option1.Load(i, *this, Frame3);
        o.SetCaption(kColorWords[i]);
        o.Move(150, 300 + i * 320, 700, 300);
        forms::CheckBox& c = Check2.Load(i, *this, Frame4);
        c.SetCaption(kColorWords[i]);
        c.Move(150, 300 + i * 320, 700, 300);
    }
    Label1.SetCaption(QStringLiteral("지층 색 :"));
    Label1.Move(120, 3300, 1000, 300);
    txtLayerColor.Move(1240, 3260, 2280, 330);
    cmdInput.SetCaption(QStringLiteral("입력"));
    cmdInput.Move(720, 3780, 1000, 380);
    cmdCancel.SetCaption(QStringLiteral("취소"));
    cmdCancel.Move(1920, 3780, 1000, 380);

    Check1.On(&forms::CheckBox::Click, [this](int Index) { Check1_Click(Index); });
    Check2.On(&forms::CheckBox::Click, [this](int Index) { Check2_Click(Index); });
    Option1.On(&forms::OptionButton::Click, [this](int Index) { Option1_Click(Index); });
    cmdInput.Click = [this] { cmdInput_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };

    // "입력" is the window's default: Return on the text box or on a colour choice presses it; Escape, anywhere
    // in the window, presses "취소".
    cmdInput.SetDefault(true);
    txtLayerColor.KeyDown = [this](int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, true); };
    Check1.On(&forms::CheckBox::KeyDown, [this](int, int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, true); });
    Check2.On(&forms::CheckBox::KeyDown, [this](int, int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, true); });
    Option1.On(&forms::OptionButton::KeyDown,
               [this](int, int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, true); });
    cmdInput.KeyDown = [this](int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, false); };
    cmdCancel.KeyDown = [this](int& KeyCode, int Shift) { DialogKeys(KeyCode, Shift, false); };
}

void ColorTable::Form_Load()
{
    SetLeft((forms::Screen::Width() - Width()) / 2);
    SetTop((forms::Screen::Height() - Height()) / 2);
}

void ColorTable::InitLayerColor(const QString& strColor, long Col, long Row)
{
    col_ = Col;
    row_ = Row;
    adjective_.clear();
    basic_.clear();
    second_.clear();
    const int n = static_cast<int>(strColor.trimmed().size());
    const QString first = vb::Mid(strColor, 1, 1);
    if (first == kAdjectives[0] || first == kAdjectives[1]) {
        adjective_ = first;
        basic_ = vb::Mid(strColor, 2, 1);
        if (n == 4)
            second_ = vb::Mid(strColor, 3, 1);
    } else {
        basic_ = first;
        if (n == 3)
            second_ = vb::Mid(strColor, 2, 1);
    }
    ApplyParsedColor(strColor);
    // The keys go into the text box, replacing what it shows, from the moment the window shows (the box
    // of a window not shown yet takes the focus as the window becomes active).
    txtLayerColor.selectAll();
    txtLayerColor.setFocus(Qt::OtherFocusReason);
}

// Brings every group in line with the parsed parts: the parts' controls are marked, the others
// cleared, so the text box shows the whole parsed colour. A colour the words cannot show (an unknown
// word, a text of another form) stays in the text box as it was given, so "입력" writes it back
// unchanged. A layer without a colour (a blank text) shows none: nothing marked, the text box empty, so
// that nothing of the colour shown last is written for it.
void ColorTable::ApplyParsedColor(const QString& strColor)
{
    const int adjective = IndexOf(kAdjectives, 2, adjective_);
    const int basic = IndexOf(kColorWords, 7, basic_);
    const int second = IndexOf(kColorWords, 7, second_);
    for (int i = 0; i < 2; ++i)
        Check1(i).SetValue(i == adjective ? forms::vbChecked : forms::vbUnchecked);
    for (int i = 0; i < 7; ++i) {
        Option1(i).SetValue(i == basic);
        Check2(i).SetValue(i == second ? forms::vbChecked : forms::vbUnchecked);
    }
    ComposeLayerColor();
    if (vb::Trim(strColor).isEmpty())
        txtLayerColor.SetText(QString());
    else if (txtLayerColor.Text() != strColor.trimmed())
        txtLayerColor.SetText(strColor);
}

void ColorTable::ComposeLayerColor()
{
    adjective_.clear();
    for (int i = 0; i < 2; ++i)
        if (Check1(i).Value() == forms::vbChecked)
            adjective_ = kAdjectives[i];
    basic_.clear();
    for (int i = 0; i < 7; ++i)
        if (Option1(i).Value())
            basic_ = kColorWords[i];
    second_.clear();
    for (int i = 0; i < 7; ++i)
        if (Check2(i).Value() == forms::vbChecked)
            second_ = kColorWords[i];
    txtLayerColor.SetText(adjective_ + basic_ + second_ + kSuffix);
}

void ColorTable::KeepOneTicked(forms::ControlArray<forms::CheckBox>& group, int Index)
{
    if (group(Index).Value() != forms::vbChecked)
        return;
    for (int i : group.Indexes())
        if (i != Index && group(i).Value() == forms::vbChecked)
            group(i).SetValue(forms::vbUnchecked);
}

void ColorTable::Check1_Click(int Index)
{
    KeepOneTicked(Check1, Index);
    ComposeLayerColor();
}

void ColorTable::Check2_Click(int Index)
{
    KeepOneTicked(Check2, Index);
    ComposeLayerColor();
}

void ColorTable::Option1_Click(int)
{
    ComposeLayerColor();
}

void ColorTable::cmdInput_Click()
{
    // A layer page let go holds what is stored before the colour goes into it.
    if (forms::Form* page = LoadedDataPage(QStringLiteral("frmLayerInfo")); page && !LoadLetGoPageBeforeWrite(*page))
        return;
    grid::SpreadGrid* grid = LayerPageGrid();
    if (CellWriter)
        CellWriter(col_, row_, txtLayerColor.Text());
    else if (grid)
        SetCellText(*grid, col_, row_, txtLayerColor.Text());
    // The colour the user composed is input of the layer page, as if typed into its cell.
    if (grid)
        forms::NoteTypedInput(*grid);
    PutAway();
}

void ColorTable::cmdCancel_Click()
{
    PutAway();
}

void ColorTable::DialogKeys(int& KeyCode, int Shift, bool returnPressesInput)
{
    if (Shift != 0)
        return;
    if (KeyCode == vb::keys::vbKeyEscape) {
        KeyCode = 0;
        cmdCancel_Click();
    } else if (KeyCode == vb::keys::vbKeyReturn && returnPressesInput) {
        KeyCode = 0;
        cmdInput_Click();
    }
}

void ColorTable::PutAway()
{
    Hide();
    // The window it was opened from takes the keys again where it left them (the layer page: its grid at
    // the cell of the colour).
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible())
        owner->activateWindow();
}
