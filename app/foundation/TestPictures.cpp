#include "app/foundation/TestPictures.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

QString MakeImageName(short kind, const QString& base, const QString& n, const QString& k, const QString& ext)
{
    switch (kind) {
    case 1: return base + ext;
    case 2: return base + vb::Format(n, QStringLiteral("_0")) + ext;
    case 3: return base + vb::Format(n, QStringLiteral("_0")) + vb::Format(k, QStringLiteral("_I0")) + ext;
    case 4: return base + vb::Format(k, QStringLiteral("_I0")) + ext;
    default: return QString();
    }
}

bool IsPlainPictureName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
        && !name.contains(QChar(0));
}

StoredPicture ShowStoredPicture(forms::Image& image, forms::Label& prompt, forms::TextBox& nameBox,
                                const QString& folder, const QString& name, NameBoxEmptying emptying)
{
    const auto outcome = [&]() {
        if (name.isEmpty() || name == QStringLiteral("0"))
            return StoredPicture::NoName;
        const int dot = vb::InStr(name, QStringLiteral("."));
        if (dot < 1)
            return StoredPicture::Unusable;
        if (vb::Mid(name, dot) != QStringLiteral(".jpg"))
            return StoredPicture::OtherKind;
        if (!IsPlainPictureName(name))
            return StoredPicture::Unusable;
        if (!PickedPictureSource(folder, name).isEmpty())
            return StoredPicture::Shown;
        return QFileInfo(folder + u'/' + name).isFile() ? StoredPicture::Shown : StoredPicture::Missing;
    }();
    if (outcome == StoredPicture::Shown) {
        // A picture picked and not saved yet shows from the file picked, or from the bytes held for it.
        image.SetPicture(ShownPicture(folder, name));
        prompt.SetVisible(false);
        return outcome;
    }
    if (emptying & EmptiesNameBox(outcome))
        nameBox.SetText(QString());
    image.SetPicture(forms::Picture());
    prompt.SetVisible(true);
    return outcome;
}

void RequirePictureFile(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead() || !reader.size().isValid() || reader.size().isEmpty())
        throw fs::FileError(QStringLiteral("'%1' is no picture").arg(path));
}

namespace {

// A picture picked on a page and not saved yet: the file picked, the folder and name it is to take.
struct PickedPicture {
    QString page;
    QString folder;
    QString name;
    QString source;
    bool held = false;  // a stored picture taking another name (PendPictureMoves), checked when it was stored
    QByteArray bytes;   // what a held picture held when it was taken (source: where it was taken from)
};

std::vector<PickedPicture>& pickedPictures()
{
    static std::vector<PickedPicture> picked;
    return picked;
}

std::vector<PickedPicture>::iterator findPicked(const QString& folder, const QString& name)
{
    auto& picked = pickedPictures();
    return std::find_if(picked.begin(), picked.end(),
                        [&](const PickedPicture& p) { return p.folder == folder && p.name == name; });
}

}  // namespace

QString PickedPictureSource(const QString& folder, const QString& name)
{
    const auto it = findPicked(folder, name);
    return it == pickedPictures().end() ? QString() : it->source;
}

forms::Picture ShownPicture(const QString& folder, const QString& name)
{
    const auto it = findPicked(folder, name);
    if (it == pickedPictures().end())
        return forms::LoadPicture(folder + u'/' + name);
    if (!it->held)
        return forms::LoadPicture(it->source);
    QPixmap pixmap;
    if (!pixmap.loadFromData(it->bytes))
        throw vb::VbError(481, QStringLiteral("Invalid picture: ") + it->source);
    return forms::Picture(pixmap);
}

namespace {

// Writes the bytes held for a picture over folder/name in one step.
void writeHeld(const QByteArray& bytes, const QString& path)
{
    io::AtomicFile file(std::filesystem::path(path.toStdString()));
    if (!file.IsOpen() || !file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit())
        throw fs::FileError(QString::fromStdString(file.Error()));
}

}  // namespace

bool StorePickedPictures(const forms::Form& page)
{
    QString failure;
    auto& picked = pickedPictures();
    for (auto it = picked.begin(); it != picked.end();) {
        if (it->page != page.Name()) {
            ++it;
            continue;
        }
        try {
            if (!CreateFolderPath(it->folder))
                throw fs::FileError(QStringLiteral("Path not found '%1'").arg(it->folder));
            if (it->held)
                writeHeld(it->bytes, it->folder + u'/' + it->name);
            else {
                RequirePictureFile(it->source);
                gFSO.ReplaceFileByCopy(it->source, it->folder + u'/' + it->name);
            }
            it = picked.erase(it);
        } catch (const std::exception& e) {
            if (failure.isEmpty())
                failure = QString::fromUtf8(e.what());
            ++it;
        }
    }
    if (failure.isEmpty())
        return true;
    TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
    return false;
}

void ForgetPickedPictures(const forms::Form& page)
{
    auto& picked = pickedPictures();
    picked.erase(std::remove_if(picked.begin(), picked.end(), [&](const PickedPicture& p) { return p.page == page.Name(); }),
                 picked.end());
}

void ForgetPickedPicture(const QString& folder, const QString& name)
{
    if (const auto it = findPicked(folder, name); it != pickedPictures().end())
        pickedPictures().erase(it);
}

namespace {

// The bytes of the stored picture at `path`, held by the page until its save: no later change of the
// folder touches them, and nothing is written to take them.
QByteArray HeldBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fs::FileError(QStringLiteral("cannot read the picture '%1': %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw fs::FileError(QStringLiteral("cannot read the picture '%1': %2").arg(path, file.errorString()));
    return bytes;
}

}  // namespace

void PendPictureMoves(const forms::Form& page, const QString& folder, const std::vector<std::pair<QString, QString>>& moves)
{
    struct Pending {
        QString from, to, source;
        bool held;
        QByteArray bytes;
    };
    std::vector<Pending> pending;
    for (const auto& [from, to] : moves) {
        if (from == to || !IsPlainPictureName(from) || !IsPlainPictureName(to))
            continue;
        if (const auto it = findPicked(folder, from); it != pickedPictures().end()) {
            pending.push_back({from, to, it->source, it->held, it->bytes});
        } else if (const QString path = folder + u'/' + from; QFileInfo(path).isFile()) {
            pending.push_back({from, to, path, true, HeldBytes(path)});
        }
    }
    for (const Pending& p : pending)
        ForgetPickedPicture(folder, p.from);
    for (const Pending& p : pending) {
        ForgetPickedPicture(folder, p.to);
        pickedPictures().push_back({page.Name(), folder, p.to, p.source, p.held, p.bytes});
    }
}

QString PickPicture(forms::Form& page, forms::CommonDialog& dialog, const QString& folder, const QString& name,
                    StoredCopyPicked storedCopy)
{
    dialog.DialogTitle = QStringLiteral("File Open");
    dialog.Filter = QStringLiteral("*.jpg|*.jpg");
    dialog.FileName.clear();
    dialog.ShowOpen();
    const QString picked = dialog.FileName;
    if (picked.isEmpty())
        return QString();  // cancelled: nothing is copied and nothing changes
    if (!IsPlainPictureName(name))
        throw std::invalid_argument(QStringLiteral("그림 이름을 만들 수 없습니다: '%1'").arg(name).toStdString());
    const QString target = folder + u'/' + name;
    const QString stored = QFileInfo(target).canonicalFilePath();
    const bool storedItself = !stored.isEmpty() && QFileInfo(picked).canonicalFilePath() == stored;
    // A file that is no picture is refused before anything changes: an earlier pick for the name stays.
    if (!storedItself)
        RequirePictureFile(picked);
    ForgetPickedPicture(folder, name);  // a later pick for the name replaces an earlier one
    if (storedItself) {
        // The stored copy itself: already in place.
        if (storedCopy == StoredCopyPicked::ChangesNothing)
            return QString();
    } else {
        pickedPictures().push_back({page.Name(), folder, name, picked});
    }
    forms::NoteTypedInput(page);  // a picture the user picked: input of the page
    return picked;
}

bool IsUsableStoredPictureName(const QString& name, ErrLog which, const QString& tag)
{
    if (IsPlainPictureName(name))
        return true;
    HandledErrLog(which, tag, [&] {
        throw std::invalid_argument(
            QStringLiteral("stored picture name passed over, not a plain file name: '%1'").arg(name).toStdString());
    });
    return false;
}

namespace {

QString pathIn(const QString& folder, const QString& name) { return folder + u'/' + name; }

void requirePlainName(const QString& name)
{
    if (!IsPlainPictureName(name))
        throw fs::FileError(QStringLiteral("Not a picture name of the folder: '%1'").arg(name));
}

}  // namespace

void MoveImageFile(const QString& target, const QString& source, const QString& folder)
{
    requirePlainName(target);
    requirePlainName(source);
    const fs::FileSystemObject& fso = gFSO;
    if (!fso.FolderExists(folder) && !CreateFolderPath(folder))
        throw fs::FileError(QStringLiteral("Cannot create folder '%1'").arg(folder));
    if (target == source)
        return;
    // A picture picked and not saved yet takes the new name with the stored one.
    if (const auto it = findPicked(folder, source); it != pickedPictures().end()) {
        ForgetPickedPicture(folder, target);
        findPicked(folder, source)->name = target;
    }
    const QString from = pathIn(folder, source);
    const QString to = pathIn(folder, target);
    // Without a picture to move, the target (another picture, perhaps) is left alone.
    if (!fso.FileExists(from))
        return;
    fso.ReplaceFileByCopy(from, to);
    fso.DeleteFile(from);
}

void DeleteImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k)
{
    try {
        const QString newName = MakeImageName(kind, base, QString::number(n), k, QStringLiteral(".jpg"));
        if (!IsPlainPictureName(name) || !IsPlainPictureName(newName))
            return;
        const fs::FileSystemObject& fso = gFSO;
        if (!fso.FolderExists(folder))
            CreateFolderPath(folder);
        const bool picked = !PickedPictureSource(folder, name).isEmpty();
        if ((!picked && !fso.FileExists(pathIn(folder, name))) || newName == name)
            return;
        MoveImageFile(newName, name, folder);
        name = newName;
    } catch (...) {
        // The page keeps the old name.
        LogCaughtError(ErrLog::Module, QStringLiteral(" [Err]modControlInfo -> DeleteImageFile "));
    }
}

void RenameImageFile(short kind, const QString& base, QString& name, const QString& folder, long n,
                     const QString& k)
{
    DeleteImageFile(kind, base, name, folder, n, k);
}

namespace {

// The arrays are resized as VB's ReDim does: every element empty, then 1..n set to "0".
QStringList freshArray(int highest)
{
    QStringList names;
    names.reserve(highest + 1);
    names.append(QString());
    for (int i = 1; i <= highest; ++i)
        names.append(QStringLiteral("0"));
    return names;
}

// Copies group i of the old array (width elements: i for one-name arrays, 2i-1 and 2i for pairs)
// into group j of the new one.
void copyGroup(const QStringList& from, int i, QStringList& to, int j, int width)
{
    for (int e = 1; e <= width; ++e)
        to[width * (j - 1) + e] = from[width * (i - 1) + e];
}

void checkCount(short count)
{
    if (count < 0)
        throw std::out_of_range("negative picture count");
}

void groupsInsert(long pos, short count, QStringList& names, int width)
{
    checkCount(count);
    if (count == 0)
        return;
    const int highest = width * count;
    if (names.isEmpty()) {
        names = freshArray(highest);
        return;
    }
    const QStringList old = names;
    const int oldHighest = static_cast<int>(old.size()) - 1;
    const int diff = highest - oldHighest;
    names = freshArray(highest);
    if (diff < 1)
        return;
    const int oldGroups = oldHighest / width;
    if (diff != width) {
        for (int i = 1; i <= oldGroups; ++i)
            copyGroup(old, i, names, i, width);
        return;
    }
    for (int i = oldGroups; i >= 1; --i)
        copyGroup(old, i, names, (pos != 0 && i <= pos) ? i : i + 1, width);
}

void groupsDelete(long pos, short count, QStringList& names, int width)
{
    checkCount(count);
    if (pos < 1 || count == 0)
        return;
    if (names.isEmpty())
        throw std::out_of_range("picture names were never sized");
    const int highest = width * count;
    const QStringList old = names;
    const int diff = highest - (static_cast<int>(old.size()) - 1);
    names = freshArray(highest);
    if (diff >= 0)
        return;
    for (int i = 1; i <= count; ++i)
        copyGroup(old, (diff == -width && i >= pos) ? i + 1 : i, names, i, width);
}

}  // namespace

void ImagePairsInsert(long pos, short count, QStringList& names) { groupsInsert(pos, count, names, 2); }
void ImagePairsDelete(long pos, short count, QStringList& names) { groupsDelete(pos, count, names, 2); }
void ImageNamesInsert(long pos, short count, QStringList& names) { groupsInsert(pos, count, names, 1); }
void ImageNamesDelete(long pos, short count, QStringList& names) { groupsDelete(pos, count, names, 1); }
