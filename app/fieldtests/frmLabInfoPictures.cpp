// The field test page: graph pictures of the water-pressure, permeability and pressuremeter tests, and
// what a click into a grid selects.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>

using namespace labinfo;

QString frmLabInfo::PictureFolder(const QString& subDir) const
{
    QString sub = subDir;
    sub.replace(u'\\', u'/');
    if (!sub.startsWith(u'/'))
        sub.prepend(u'/');
    return ImageDir() + sub;
}

void frmLabInfo::ShowPicture(const PageEdits::Picture* picture)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("Picture_Load"), [&] {
        ShowLinePicture(Image1, Label_Img, txtImageName, picture, kEmptiedWhenMissing);
    });
}

void frmLabInfo::txtImageName_Change()
{
    HandledErrLog(ErrLog::Form, LabInfoTag("txtImageName_Change"), [this] {
        if (txtImageName.Text() == QStringLiteral("0"))
            txtImageName.SetText(QString());
    });
}

void frmLabInfo::cmdPicture_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LabInfoTag("cmdPicture_Click"), [this] {
        if (CurCol_ < 0 || CurRow_ < 1) {
            Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
            return;
        }
        if (IsSubRowsGrid(CurGrid_)) {
            Inform(QStringLiteral("시추이미지를 입력할 시추공 코드를 선택하십시요."));
            return;
        }
        const CodedTab* tab = CodedTabOf(CurGrid_);
        if (!tab || SSTab.Tab() != CurGrid_) {
            Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
            return;
        }
        grid::SpreadGrid& grid = fpSpread(CurGrid_);
        if (grid.ActiveRow() != CurRow_ && grid.ActiveCol() != CurCol_ && grid.ActiveRow() >= 1) {
            CurCol_ = grid.ActiveCol();
            CurRow_ = grid.ActiveRow();
        }
        // The name comes from the test's own code only.
        const QString code = CodeOf(CurGrid_, CurRow_);
        if (!IsTestCode(code, tab->letter)) {
            Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
            return;
        }
        const QString name = MakeImageName(1, code, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(".jpg"));
        const QString subDir = QString::fromLatin1(tab->folder);
        // The pick is the picture of the test's line: it goes where the line goes, and with the save.
        const QString picked = PickLinePicture(*this, Lines(CurGrid_), CurRow_, kGraphSlot, CommonDialog,
                                               PictureFolder(subDir), name, StoredCopyPicked::ChangesNothing);
        if (picked.isEmpty())
            return;  // cancelled, or the stored copy itself: nothing changes
        ImageSubDir_ = subDir;
        txtImageName.SetText(picked);
        ShowPicture(Lines(CurGrid_).PictureOf(CurRow_, kGraphSlot));
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmLabInfo::cmdPic_Delete_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LabInfoTag("cmdPic_Delete_Click"), [this] {
        if (CurCol_ < 1 || CurRow_ < 0) {
            Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
            return;
        }
        if (IsSubRowsGrid(CurGrid_)) {
            Inform(QStringLiteral("이미지를 삭제할 위치가 잘못되었습니다. 시추코드를 다시 선택하세요."));
            return;
        }
        const CodedTab* tab = CodedTabOf(CurGrid_);
        const bool row = tab && CurRow_ >= 1 && CurRow_ <= fpSpread(CurGrid_).MaxRows();
        const bool named = row && !Lines(CurGrid_).PictureName(CurRow_, kGraphSlot).isEmpty();
        txtImageName.SetText(QString());
        Image1.SetPicture(forms::Picture());
        Label_Img.SetVisible(true);
        if (!named)
            return;
        // On the page: the save clears the stored test's picture and removes the file; a pick is let go.
        Lines(CurGrid_).RemovePicture(CurRow_, kGraphSlot);
        Edits().NoteTyped();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

void frmLabInfo::fpSpread_Click(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("fpSpread_Click"), [&] {
        CurGrid_ = static_cast<short>(Index);
        CurRow_ = Row;
        CurCol_ = Col;
        grid::SpreadGrid& grid = fpSpread(Index);
        const CodedTab* tab = CodedTabOf(Index);
        // A click on a row's number picks that row, as a click on one of its cells does: the row buttons act
        // on it, and the grid shows it chosen.
        if (Col <= 0 && Row >= 1 && Row <= grid.MaxRows())
            ShowCell(grid, std::max(grid.ActiveCol(), 1L), Row);
        if (IsSubRowsGrid(Index))
            return;
        if (!tab) {
            grid.SetEditMode(true);
            return;
        }
        if (Row < 1)
            return;  // a header: no test chosen, nothing but the cell recorded
        ImageSubDir_ = QString::fromLatin1(tab->folder);
        if (tab->subGrid >= 0) {
            // What the sub grid shows passes its check before another test's rows take its place; it
            // stays the page's, written by the page's save (a click writes nothing).
            if (!ShownSubRowsPass(tab->subGrid)) {
                // Refused: the sub grid keeps the rows of its test, and the list goes back to that test.
                if (const long shown = Lines(Index).LineOf(SubShown(tab->subGrid).key); shown >= 1) {
                    CurRow_ = shown;
                    ShowCell(grid, std::max(Col, 1L), shown);
                }
                return;
            }
            if (Row <= grid.MaxRows())
                ShowSubRowsOf(Index, Row);
            CurSubCode_ = CodeOf(Index, Row);
        }
        if (Col >= 0)
            ShowRowPicture(Index, Row);
        grid.SetEditMode(true);
    });
}

void frmLabInfo::ShowRowPicture(int index, long row)
{
    // The picture of the test on that line, and the path it was picked from; none for a line without one.
    const PageEdits::Picture* picture = Lines(index).PictureOf(row, kGraphSlot);
    const bool named = picture && !picture->name.isEmpty();
    txtImageName.SetText(named ? picture->local : QString());
    ShowPicture(named ? picture : nullptr);
}
