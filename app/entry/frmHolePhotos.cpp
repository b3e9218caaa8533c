// The borehole page's two photos (0 the site photo, 1 the core photo): picking a JPEG file and
// keeping it as the page's pick for its name under the hole code, showing it, and deleting it again
// from the page; the page's save writes the row and then puts the folder in step.
#include "app/entry/frmHole.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"

namespace {

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Hole-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// The photo's name (and so the column of its stored name): 1 the site photo, 2 the core photo.
std::size_t EntryOf(int Index) { return static_cast<std::size_t>(Index) + 1; }
// Its slot on the page's photo line: the same numbers.
int SlotOf(int Index) { return Index + 1; }

}  // namespace

QString frmHole::PhotoName(int Index) const
{
    return MakeImageName(4, PageHole(), QString(), QString::number(Index + 1), QStringLiteral(".jpg"));
}

void frmHole::cmdPic_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("cmdPic_Click"), [this, Index] {
        const QString name = PhotoName(Index);
        // The stored copy picked again is already in place; the page keeps what it holds.
        const QString picked = PickLinePicture(*this, PhotoLine(), 1, SlotOf(Index), CommonDialog1, strPicPath(), name,
                                               StoredCopyPicked::ChangesNothing);
        if (picked.isEmpty())
            return;  // cancelled, or the stored copy itself: nothing changes
        if (!gUseGraphImages) {
            txtPic(Index).SetText(name);
            return;
        }
        txtPic(Index).SetText(picked);
        Picture_Load(Index);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("사진을 복사할 수 없습니다."), failure);
}

void frmHole::cmbPic_Delete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("cmbPic_Delete_Click"), [this, Index] {
        const QString name = gUseGraphImages ? strPicName[EntryOf(Index)] : txtPic(Index).Text();
        // The page only: its save writes the row without the photo (an empty name is stored as null) and
        // then removes the file; 저장 안 함 leaves both as they were. A pick not saved is let go.
        const bool named = !name.isEmpty() && name != QStringLiteral("0");
        PhotoLine().RemovePicture(1, SlotOf(Index));
        txtPic(Index).SetText(QString());
        Image1(Index).SetPicture(forms::Picture());
        Label_Img(Index).SetVisible(true);
        if (!named)
            return;
        Edits().NoteTyped();
        // Without graph images the box names the file: only a plain name of this folder names one to remove.
        if (!gUseGraphImages)
            Edits().RemovePictureAtSave(strPicPath(), name);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("사진을 삭제할 수 없습니다."), failure);
}
