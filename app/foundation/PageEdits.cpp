#include "app/foundation/PageEdits.h"

#include "app/foundation/TestPictures.h"
#include "app/foundation/modGlobal.h"
#include "app/foundation/UserMessages.h"
#include "platform/forms/Form.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"

#include <QFileInfo>
#include <algorithm>

void PageEdits::Lines::Load(const QStringList& keys)
{
    loaded_ = keys;
    origin_ = keys;
    keys_.clear();
    for (const QString& key : keys)
        keys_ << (key.isEmpty() ? QStringLiteral("+%1").arg(++made_) : key);
    shown_ = keys.size();
    deleted_.clear();
    cutTexts_.Forget();
}

QString PageEdits::Lines::Origin(long line) const
{
    return line >= 1 && line <= shown_ ? origin_.value(line - 1) : QString();
}

QString PageEdits::Lines::OriginOfAny(long line) const
{
    return line >= 1 ? origin_.value(line - 1) : QString();
}

QString PageEdits::Lines::Key(long line) const
{
    return line >= 1 ? keys_.value(line - 1) : QString();
}

long PageEdits::Lines::LineOf(const QString& key) const
{
    const qsizetype at = key.isEmpty() ? -1 : keys_.indexOf(key);
    return at >= 0 && at < shown_ ? static_cast<long>(at) + 1 : 0;
}

void PageEdits::Lines::Insert(long after)
{
    const long at = std::clamp(after, 0L, shown_);
    origin_.insert(at, QString());
    keys_.insert(at, QStringLiteral("+%1").arg(++made_));
    ++shown_;
}

void PageEdits::Lines::Delete(long line)
{
    if (line < 1 || line > shown_)
        return;
    const QString key = origin_.takeAt(line - 1);
    keys_.removeAt(line - 1);
    --shown_;
    if (!key.isEmpty() && !deleted_.contains(key))
        deleted_ << key;
}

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
    for (qsizetype i = shown_; i < origin_.size(); ++i)
        if (!origin_[i].isEmpty())
            cut << origin_[i];
    return cut;
}

QStringList PageEdits::Lines::Gone() const
{
    const QStringList shown = origin_.mid(0, shown_);
    QStringList gone;
    for (const QString& key : loaded_)
        if (!key.isEmpty() && !shown.contains(key))
            gone << key;
    return gone;
}

bool PageEdits::Lines::Changed() const
{
    return !deleted_.isEmpty() || origin_.mid(0, shown_) != loaded_;
}

const PageEdits::Lines* PageEdits::FindLines(int grid) const
{
    const auto it = lines_.find(grid);
    return it == lines_.end() ? nullptr : &it->second;
}

void PageEdits::RemovePictureAtSave(const QString& folder, const QString& name)
{
    if (!IsPlainPictureName(name))
        return;
    const std::pair<QString, QString> file{folder, name};
    if (std::find(removed_.begin(), removed_.end(), file) == removed_.end())
        removed_.push_back(file);
}

bool PageEdits::Changed() const
{
    const bool lines = std::any_of(lines_.begin(), lines_.end(), [](const auto& entry) { return entry.second.Changed(); });
    const bool held = std::any_of(held_.begin(), held_.end(), [](const auto& entry) { return !entry.second.empty(); });
    return lines || held || !removed_.empty();
}

void PageEdits::Clear()
{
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

bool PageEdits::StoreFiles(const forms::Form& page)
{
    QString failure;
    std::vector<std::pair<QString, QString>> kept;
    for (const auto& [folder, name] : removed_) {
        // A test that took the number has its own pick for the name: the pick replaces the file.
        if (!PickedPictureSource(folder, name).isEmpty())
            continue;
        const QString path = folder + u'/' + name;
        if (!QFileInfo::exists(path))
            continue;
        try {
            gFSO.DeleteFile(path);
        } catch (const std::exception& e) {
            if (failure.isEmpty())
                failure = QString::fromUtf8(e.what());
            kept.emplace_back(folder, name);
        }
    }
    const bool picks = StorePickedPictures(page);
    if (!failure.isEmpty())
        TellFailure(QStringLiteral("그림 파일을 지울 수 없습니다."), failure);
    removed_ = std::move(kept);  // tried again with the next save
    return picks && failure.isEmpty();
}
