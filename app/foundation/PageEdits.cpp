/*
 * Keeps a page's unsaved edits: lines added, deleted or cut per grid, pictures chosen or dropped,
 * and the mark of typed input. Each Lines object holds two parallel lists, origin_ (the loaded
 * key, empty for a new line) and keys_ (a working key, "+n" for a new line), while shown_ says how
 * many of them the page shows. Pictures hang on the working key, so moving a line does not lose
 * them. At a save, Saved carries the pictures over to the new keys and StoreFiles then brings the
 * picture files into line with them.
 */
#include "app/foundation/PageEdits.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/PictureFiles.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "app/foundation/UserMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

// Starts afresh from the keys read and drops every picture, including those waiting for removal.
// Pictures are therefore loaded after the lines, and Saved takes them out before it calls this.
void PageEdits::Lines::Load(const QStringList& keys)
{
    loaded_ = keys;
    origin_ = keys;
    keys_.clear();
    // A line without a key gets a made-up one, as its pictures need something to hang on. made_ is
    // not reset here, so a made key is not handed out twice: with made_ at 4, "A" and "" become
    // "A" and "+5".
    for (const QString& key : keys)
        keys_ << (key.isEmpty() ? QStringLiteral("+%1").arg(++made_) : key);
    shown_ = keys.size();
    deleted_.clear();
    cutTexts_.Forget();
    pictures_.clear();
    gonePictures_.clear();
}

void PageEdits::Lines::Saved(const QStringList& keys)
{
    // The pictures of the lines shown follow them onto the keys the save gave them; the others wait for
    // StoreFiles to remove their files.
    std::vector<std::pair<long, std::pair<int, Picture>>> kept;
    // Moved out first, because Load clears gonePictures_ and pictures_.
    std::vector<Picture> gone = std::move(gonePictures_);
    // LineOf must run while the old keys stand. It gives 0 for deleted and cut lines, whose
    // pictures join the gone ones.
    for (auto& [key, picture] : pictures_) {
        if (const long line = LineOf(key.first); line >= 1)
            kept.push_back({line, {key.second, std::move(picture)}});
        else
            gone.push_back(std::move(picture));
    }
    Load(keys);
    for (auto& [line, slotted] : kept)
        if (line <= shown_)
            pictures_[{keys_.value(line - 1), slotted.first}] = std::move(slotted.second);
        else
            gone.push_back(std::move(slotted.second));
    gonePictures_ = std::move(gone);
}

QString PageEdits::Lines::Origin(long line) const
{
    // Empty for a new line as well as for a line not shown.
    return line >= 1 && line <= shown_ ? origin_.value(line - 1) : QString();
}

QString PageEdits::Lines::OriginOfAny(long line) const
{
    // Reaches the cut lines behind shown_ too; value() gives an empty string past the end.
    return line >= 1 ? origin_.value(line - 1) : QString();
}

QString PageEdits::Lines::Key(long line) const
{
    return line >= 1 ? keys_.value(line - 1) : QString();
}

long PageEdits::Lines::LineOf(const QString& key) const
{
    const qsizetype at = key.isEmpty() ? -1 : keys_.indexOf(key);
    // A cut line still has its key in the list but counts as no line, hence the comparison with
    // shown_.
    return at >= 0 && at < shown_ ? static_cast<long>(at) + 1 : 0;
}

void PageEdits::Lines::Insert(long after)
{
    // Insert(2) makes the new line number 3, and 0 puts it at the top. A larger number than shown_
    // adds it after the last line shown, ahead of any cut ones.
    const long at = std::clamp(after, 0L, shown_);
    origin_.insert(at, QString());
    keys_.insert(at, QStringLiteral("+%1").arg(++made_));
    ++shown_;
}

void PageEdits::Lines::Delete(long line)
{
    // Cut lines cannot be deleted, only those shown.
    if (line < 1 || line > shown_)
        return;
    const QString key = origin_.takeAt(line - 1);
    keys_.removeAt(line - 1);
    // Lowered along with the lists, so that no cut line slides into view: with 3 of 5 shown, 2 of
    // 4 are shown afterwards. The line's pictures stay in pictures_, but LineOf no longer finds
    // their key, and StoreFiles treats them as gone.
    --shown_;
    if (!key.isEmpty() && !deleted_.contains(key))
        deleted_ << key;
}

// A lower count only moves shown_. The lines behind it keep their keys and pictures, so going from
// 5 to 3 and back to 5 shows the same lines again; new lines are made only past the end of the
// list.
void PageEdits::Lines::Resize(long count)
{
    count = std::max(count, 0L);
    while (origin_.size() < count) {
        origin_ << QString();
        keys_ << QStringLiteral("+%1").arg(++made_);
    }
    shown_ = count;
}

QStringList PageEdits::Lines::Cut() const
{
    QStringList cut;
    // New lines that were cut have no loaded key and are left out.
    for (qsizetype i = shown_; i < origin_.size(); ++i)
        if (!origin_[i].isEmpty())
            cut << origin_[i];
    return cut;
}

QStringList PageEdits::Lines::Gone() const
{
    // Covers deleted and cut lines alike, since it compares with what is shown now; the result is
    // in loaded order.
    const QStringList shown = origin_.mid(0, shown_);
    QStringList gone;
    for (const QString& key : loaded_)
        if (!key.isEmpty() && !shown.contains(key))
            gone << key;
    return gone;
}

bool PageEdits::Lines::Changed() const
{
    // The comparison also finds new lines: A, B with a line inserted after A reads A, "", B. A cut
    // shows as a shorter list.
    return !deleted_.isEmpty() || origin_.mid(0, shown_) != loaded_;
}

// --- pictures ----------------------------------------------------------------------------------------------

namespace {

const QString kNoPictureMark = QStringLiteral("0");

// A stored "0" means no picture, so it must not become a file name.
QString PictureText(const QString& text) { return text == kNoPictureMark ? QString() : text; }

}  // namespace

QString PageEdits::Picture::ShownFile() const
{
    if (Picked())
        return source;
    // Until StoreFiles has run, a renamed picture's file still lies under its stored name.
    const QString file = Renamed() ? stored : name;
    return file.isEmpty() ? QString() : ProjectPathNow(folder) + u'/' + file;
}

PageEdits::Picture* PageEdits::Lines::FindPicture(long line, int slot)
{
    const auto it = pictures_.find({Key(line), slot});
    // Cut lines still have a key, so their pictures are found too. A line outside the list has an
    // empty key and finds nothing.
    return it == pictures_.end() || Key(line).isEmpty() ? nullptr : &it->second;
}

PageEdits::Picture& PageEdits::Lines::PictureAt(long line, int slot)
{
    // Without this check, all lines outside the list would share one entry under the empty key.
    if (Key(line).isEmpty())
        throw std::out_of_range("no line " + std::to_string(line) + " for a picture");
    return pictures_[{Key(line), slot}];
}

const PageEdits::Picture* PageEdits::Lines::PictureOf(long line, int slot) const
{
    // FindPicture only looks up, so calling it through the cast changes nothing.
    return const_cast<Lines*>(this)->FindPicture(line, slot);
}

void PageEdits::Lines::LoadPicture(long line, int slot, const QString& folder, const QString& name, const QString& local)
{
    // Replaces the whole entry, so a pick still waiting on this slot is lost.
    Picture& picture = PictureAt(line, slot);
    picture = Picture{folder, PictureText(name), PictureText(name), local, QString()};
}

QString PageEdits::Lines::PictureName(long line, int slot) const
{
    const Picture* picture = PictureOf(line, slot);
    return picture ? picture->name : QString();
}

QString PageEdits::Lines::PictureLocal(long line, int slot) const
{
    const Picture* picture = PictureOf(line, slot);
    return picture ? picture->local : QString();
}

bool PageEdits::Lines::PictureRemoved(long line, int slot) const
{
    const Picture* picture = PictureOf(line, slot);
    return picture && picture->Removed();
}

void PageEdits::Lines::PickPicture(long line, int slot, const QString& folder, const QString& name,
                                   const QString& source, const QString& local)
{
    // stored is left alone: StoreFiles needs the old name to remove the file that the new picture
    // replaces.
    Picture& picture = PictureAt(line, slot);
    picture.folder = folder;
    picture.name = name;
    picture.source = source;
    picture.local = local;
    picture.removed = false;
}

void PageEdits::Lines::TakePicture(long line, int slot, const QString& folder, const QString& name, const QString& local)
{
    // The empty source clears that of an earlier pick.
    PickPicture(line, slot, folder, name, QString(), local);
}

void PageEdits::Lines::RemovePicture(long line, int slot)
{
    // Makes an entry if there is none. stored stays, as it tells StoreFiles which file to delete.
    Picture& picture = PictureAt(line, slot);
    picture.name.clear();
    picture.local.clear();
    picture.source.clear();
    picture.removed = true;
}

void PageEdits::Lines::RenamePicture(long line, int slot, const QString& name)
{
    // Changes the name only; StoreFiles later copies the stored file to it and removes the old
    // one.
    if (Picture* picture = FindPicture(line, slot); picture && !picture->name.isEmpty())
        picture->name = name;
}

void PageEdits::Lines::DisownStoredPicture(long line, int slot)
{
    if (Picture* picture = FindPicture(line, slot))
        picture->stored.clear();
}

std::vector<int> PageEdits::Lines::PictureSlots(long line) const
{
    std::vector<int> taken;
    const QString key = Key(line);
    for (const auto& [at, picture] : pictures_)
        if (!key.isEmpty() && at.first == key && !picture.name.isEmpty())
            taken.push_back(at.second);
    return taken;
}

template <typename F>
void PageEdits::Lines::ForEachPicture(F f)
{
    // Tells f whether the picture's line is shown; the gone ones below have no line any more.
    for (auto& [key, picture] : pictures_)
        f(picture, LineOf(key.first) >= 1);
    for (Picture& picture : gonePictures_)
        f(picture, false);
}

const PageEdits::Lines* PageEdits::FindLines(int grid) const
{
    const auto it = lines_.find(grid);
    // A grid without lines gives nullptr; no entry is made for it.
    return it == lines_.end() ? nullptr : &it->second;
}

void PageEdits::RemovePictureAtSave(const QString& folder, const QString& name)
{
    // Such a name is dropped without a message. Others are queued once and deleted only in
    // StoreFiles.
    if (!IsPlainPictureName(name))
        return;
    const std::pair<QString, QString> file{folder, name};
    if (std::find(removed_.begin(), removed_.end(), file) == removed_.end())
        removed_.push_back(file);
}

bool PageEdits::Changed() const
{
    const bool lines = std::any_of(lines_.begin(), lines_.end(), [](const auto& entry) {
        const Lines& l = entry.second;
        // Only pictures on shown lines count here; the loss of a loaded line is already seen by
        // Lines::Changed. Typed input is not included, Typed() tells of it.
        const bool pictures = std::any_of(l.pictures_.begin(), l.pictures_.end(), [&](const auto& p) {
            return l.LineOf(p.first.first) >= 1 && p.second.Pending();
        });
        return l.Changed() || pictures;
    });
    const bool held = std::any_of(held_.begin(), held_.end(), [](const auto& entry) { return !entry.second.empty(); });
    return lines || held || !removed_.empty();
}

void PageEdits::Clear()
{
    // Pointers obtained from FindLines are invalid after this. The typed mark stays until
    // ForgetTyped.
    lines_.clear();
    held_.clear();
    removed_.clear();
}

// --- Typed input ---

bool PageEdits::Typed() const { return form_ && forms::InputTyped(*form_); }

void PageEdits::NoteTyped()
{
    if (form_)
        forms::SetInputTyped(*form_, true);
}

void PageEdits::ForgetTyped()
{
    if (form_)
        forms::SetInputTyped(*form_, false);
}

namespace {

using FolderName = std::pair<QString, QString>;

// A file the save writes: a copy made beside its target, put in place once the removals are done.
struct StagedPicture {
    FolderName target;
    std::unique_ptr<fs::StagedCopy> copy;
};

}  // namespace

// Works in three steps: copy, remove, put in place. A failure on one file does not stop the
// others; it makes the result false, and the picture or removal concerned is kept for another try.
bool PageEdits::StoreFiles(const forms::Form&)
{
    // Every picture of the page, with whether a line of the page shows it (the others go with the save).
    std::vector<std::pair<Picture*, bool>> pictures;
    // The pointers stay valid because no picture is added or erased until the settling loop at the
    // end.
    for (auto& [grid, lines] : lines_)
        lines.ForEachPicture([&](Picture& p, bool live) { pictures.emplace_back(&p, live); });
    // Every file in the folder of the project where it is now, also for a picture read before the
    // project was found moved: nothing goes to, or is removed from, the old place.
    for (const auto& [p, live] : pictures)
        p->folder = ProjectPathNow(p->folder);
    for (auto& [folder, name] : removed_)
        folder = ProjectPathNow(folder);

    // The names the pictures shown keep or take: no file of those names is removed.
    std::set<FolderName> kept;
    for (const auto& [p, live] : pictures)
        if (live && !p->name.isEmpty())
            kept.insert({p->folder, p->name});

    // 1. Every file written is copied beside its target first (picks from the file picked, stored pictures
    // taking another name from the stored file): no file of the folder has changed yet.
    QString putFailure;
    // Copying everything first lets two pictures swap names: a.jpg and b.jpg are both read before
    // either is replaced.
    std::vector<StagedPicture> staged;
    std::set<const Picture*> failed;
    std::set<FolderName> unmoved;  // stored files whose copy failed: they stay
    for (const auto& [p, live] : pictures) {
        if (!live || !(p->Picked() || p->Renamed()) || !IsPlainPictureName(p->name))
            continue;
        const QString from = p->Picked() ? p->source : p->folder + u'/' + p->stored;
        if (p->Renamed() && !QFileInfo(from).isFile())
            continue;  // a name without a file moves nothing
        try {
            if (!CreateFolderPath(p->folder))
                throw fs::FileError(QStringLiteral("Path not found '%1'").arg(p->folder));
            if (p->Picked())
                RequirePictureFile(from);
            auto copy = std::make_unique<fs::StagedCopy>(from, p->folder + u'/' + p->name);
            const FolderName target{p->folder, p->name};
            // One copy for a name (pictures shared by several lines are picked together): the last one.
            const auto same = std::find_if(staged.begin(), staged.end(), [&](const StagedPicture& s) { return s.target == target; });
            if (same != staged.end())
                same->copy = std::move(copy);
            else
                staged.push_back({target, std::move(copy)});
        } catch (const std::exception& e) {
            if (putFailure.isEmpty())
                putFailure = QString::fromUtf8(e.what());
            // Remembered by address, which the settling loop compares again.
            failed.insert(p);
            // The stored file is then the only one the picture has, so step 2 must spare it.
            if (p->Renamed())
                unmoved.insert({p->folder, p->stored});
        }
    }

    // 2. The stored files that no picture keeps now.
    std::vector<FolderName> removals = removed_;
    // Three cases: the line is gone, the picture was removed, or it now has another name than its
    // stored file.
    for (const auto& [p, live] : pictures)
        if (!p->stored.isEmpty() && (!live || p->removed || p->stored != p->name))
            removals.emplace_back(p->folder, p->stored);
    QString removeFailure;
    std::vector<FolderName> notRemoved;
    std::set<FolderName> done;
    for (const FolderName& file : removals) {
        // done drops repeats, as several lines may share one stored file.
        if (!done.insert(file).second || kept.count(file) || unmoved.count(file) || !IsPlainPictureName(file.second))
            continue;
        const QString path = file.first + u'/' + file.second;
        // A file already missing is no failure.
        if (!QFileInfo::exists(path))
            continue;
        try {
            gFSO.DeleteFile(path);
        } catch (const std::exception& e) {
            if (removeFailure.isEmpty())
                removeFailure = QString::fromUtf8(e.what());
            notRemoved.push_back(file);
        }
    }

    // 3. The copies take their places, each in one rename.
    std::set<FolderName> notPut;
    // Must follow the removals: where file names ignore letter case, a.jpg renamed to A.jpg would
    // otherwise be deleted right after being put in place.
    for (StagedPicture& s : staged) {
        try {
            s.copy->PutInPlace();
        } catch (const std::exception& e) {
            if (putFailure.isEmpty())
                putFailure = QString::fromUtf8(e.what());
            // Noted by target, so every picture sharing that name waits.
            notPut.insert(s.target);
        }
    }

    // What is stored now: a picture whose file was not written waits for the next save.
    const auto settled = [&](const Picture& p) { return !failed.count(&p) && !notPut.count({p.folder, p.name}); };
    for (auto& [grid, lines] : lines_) {
        for (auto it = lines.pictures_.begin(); it != lines.pictures_.end();) {
            Picture& p = it->second;
            // Its stored file was dealt with in step 2, and a failed deletion is kept in
            // notRemoved, so the entry can go.
            if (lines.LineOf(it->first.first) < 1) {
                it = lines.pictures_.erase(it);
                continue;
            }
            // An unsettled picture keeps its source and old stored name, from which the next
            // StoreFiles tries again.
            if (settled(p)) {
                p.stored = p.name;
                p.source.clear();
                p.removed = false;
            }
            ++it;
        }
        lines.gonePictures_.clear();
    }
    removed_ = std::move(notRemoved);  // tried again with the next save

    // One message for each kind of failure, with the text of the first one only.
    if (!putFailure.isEmpty())
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), putFailure);
    if (!removeFailure.isEmpty())
        TellFailure(QStringLiteral("그림 파일을 지울 수 없습니다."), removeFailure);
    return putFailure.isEmpty() && removeFailure.isEmpty();
}
