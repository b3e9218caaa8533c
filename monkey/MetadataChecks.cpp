#include "monkey/MetadataChecks.h"

#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/UctrlMetaSection.h"
#include "app/metadata/modControlMeta.h"
#include "monkey/ActionLog.h"
#include "monkey/SaveRules.h"
#include "monkey/ShownValues.h"
#include "platform/forms/HandlerObserver.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <memory>

namespace monkey {
namespace {

// The order the editor sets its sections up in (InitForm), and the order it loads them from the
// document (RefreshMetaUI).
constexpr std::array<int, kMetaSectionCount> kInitOrder = {kObjectInfoTab, kRefSystemTab, kDataQualityTab, kIDInfoTab};
constexpr std::array<int, kMetaSectionCount> kLoadOrder = {kObjectInfoTab, kRefSystemTab, kIDInfoTab, kDataQualityTab};

// A box or list where an entry is put together before its 추가 button lists it: its frame holds a list
// and a button named "...Add".
bool EntryOfAList(QWidget* w)
{
    QWidget* frame = w->parentWidget();
    if (!frame)
        return false;
    bool list = false, add = false;
    for (QObject* o : frame->children()) {
        list = list || qobject_cast<QAbstractItemView*>(o);
        add = add || (qobject_cast<QAbstractButton*>(o) && o->objectName().endsWith(QLatin1String("Add")));
    }
    return list && add;
}

// Every box, list, check box and grid cell of one section, under the section's name; the keys of the
// date pickers, of the entry boxes of lists and of the lists showing a text that is none of their
// entries, where asked.
void TakeDownSection(QWidget* section, const QString& sectionName, SectionValues& values, Kinds* kinds = nullptr)
{
    for (const ShownControl& control : ControlsShown(section, true)) {
        QWidget* w = control.widget;
        // (the file-search panel's criteria, on a tab of its own, are no part of the document: the program
        // fills them for a search and reads nothing of them from a file)
        if (control.name.contains(QLatin1String("UctrlSearch.")))
            continue;
        auto* grid = qobject_cast<grid::SpreadGrid*>(w);
        auto* view = qobject_cast<QAbstractItemView*>(w);
        auto* box = qobject_cast<QLineEdit*>(w);
        auto* list = qobject_cast<QComboBox*>(w);
        auto* spin = qobject_cast<QAbstractSpinBox*>(w);
        const QString name = sectionName + "/" + control.name;
        if (kinds && (box || list || spin) && EntryOfAList(w))
            kinds->entries.insert(name);
        if (kinds && list && list->findText(list->currentText()) < 0)
            kinds->typed.insert(name);
        if (kinds && qobject_cast<QDateEdit*>(w))
            kinds->dates.insert(name);
        if (grid)
            TakeDownCells(*grid, name, values);
        else if (view) {
            const QAbstractItemModel* model = view->model();
            if (!model)
                continue;
            values[name + "{rows}"] = QString::number(model->rowCount());
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    values[QStringLiteral("%1{%2,%3}").arg(name).arg(r + 1).arg(c + 1)] =
                        model->index(r, c).data(Qt::DisplayRole).toString();
        } else
            values[name] = TextShown(w);
    }
}

SectionValues TakeDownEditor(Mainmeta& editor, Kinds& kinds)
{
    SectionValues values;
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        TakeDownSection(editor.Section(tab).Control(), MetaSectionName(tab), values, &kinds);
    return values;
}

// The window the fresh sections are made on: never shown.
class FreshHost : public forms::ControlHost {
public:
    QWidget* Client() override { return &client_; }

private:
    QWidget client_;
};

// The session state the sections read and write besides their controls, kept while fresh sections
// load another document, and given back afterwards.
class SessionKept {
public:
    explicit SessionKept(std::unique_ptr<xml::Document> document)
        : elmPath_(gElmPath), record_(gIDInfoIdx), records_(gIDInfoCnt), rs_(std::move(gRs))
    {
        std::swap(gMetaDoc, document);
        document_ = std::move(document);
    }
    ~SessionKept()
    {
        gMetaDoc = std::move(document_);
        gElmPath = elmPath_;
        gIDInfoIdx = record_;
        gIDInfoCnt = records_;
        gRs = std::move(rs_);
    }
    SessionKept(const SessionKept&) = delete;
    SessionKept& operator=(const SessionKept&) = delete;

private:
    std::unique_ptr<xml::Document> document_;
    std::vector<clsElmDesc> elmPath_;
    short record_, records_;
    std::optional<db::Recordset> rs_;
};

struct ReadAgain {
    SectionValues values;   // what the sections show loaded from the file
    SectionValues blank;    // what they show set up and cleared, before the load
};

// The document loaded into four sections made afresh, as the editor sets its own up and loads them,
// on the identification record `record`; what they show.
ReadAgain LoadAfresh(std::unique_ptr<xml::Document> document, short record)
{
    ReadAgain read;
    // the fresh sections' handlers are none the user reached
    struct Unobserved {
        forms::HandlerObserver kept = forms::SetHandlerObserver(nullptr);
        ~Unobserved() { forms::SetHandlerObserver(std::move(kept)); }
    } unobserved;
    const SessionKept kept(std::move(document));
    FreshHost host;
    std::array<UctrlMetaSection, kMetaSectionCount> sections;
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        sections[static_cast<size_t>(tab)] = UctrlMetaSection(MakeMetaSection(tab, host, host.Client()), tab);
    for (const int tab : kInitOrder)
        sections[static_cast<size_t>(tab)].Call(QStringLiteral("UserControl_Init"));
    sections[kIDInfoTab].Call(QStringLiteral("SStabEnable"));
    for (const int tab : kLoadOrder)
        sections[static_cast<size_t>(tab)].Call(QStringLiteral("ClearControls"));
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        TakeDownSection(sections[static_cast<size_t>(tab)].Control(), MetaSectionName(tab), read.blank);
    for (const int tab : kLoadOrder) {
        sections[static_cast<size_t>(tab)].Call(QStringLiteral("ClearControls"));
        sections[static_cast<size_t>(tab)].LoadFromDocument();
    }
    // the record the editor showed at the save, as its record buttons turn to it
    if (record != gIDInfoIdx) {
        gIDInfoIdx = record;
        sections[kIDInfoTab].Call(QStringLiteral("XMLIDToMetaUI"), {QVariant(false)});
    }
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        TakeDownSection(sections[static_cast<size_t>(tab)].Control(), MetaSectionName(tab), read.values);
    return read;
}

QString Short(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r").replace(QChar(0), "\\0");
    return text.size() > 60 ? text.left(60) + "…(" + QString::number(text.size()) + ")" : text;
}

// The own name of the control of a key ("txtPos" of "UctrlIDInfo/famX.txtPos"), a list's or grid's
// without its row and column.
QString OwnNameOf(const QString& key)
{
    return OwnName(key.section('/', 1).section('{', 0, 0).section('[', 0, 0));
}

// The text as a document holds it: the characters XML 1.0 does not allow left out, a vertical tab or
// a form feed turned into CR LF.
QString HeldByXml(const QString& text)
{
    QString held;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == 0x0B || u == 0x0C)
            held += QStringLiteral("\r\n");
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            held += c;
            held += text.at(++i);
        } else if (!((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || c.isSurrogate() || u >= 0xFFFE))
            held += c;
    }
    return held;
}

// The changes the system makes to what the editor shows when it saves the document and the file is
// read again, each with its rule:
//  - the identification section's record box (txtPos) shows the number of the record shown: a text
//    typed into it turns to no record and is no metadata; it is compared when it showed that number;
//  - a section's clearing leaves its date pickers as they were: where the document holds no date for
//    a picker, the picker keeps the date shown before (another record's, or one picked while no record
//    was shown, which went nowhere), and a fresh section shows its first date there;
//  - the box or list where an entry of a list is put together (the contact lists' boxes, the reference
//    systems' boxes, a date and its type before 추가) holds no metadata: its list does;
//  - a code list writes the entry chosen in it: a text typed into it that is none of its entries is not
//    kept, and one emptied (no entry chosen) writes nothing, so the document keeps the code it held;
//  - the reader leaves out a text of white space alone (as it does the blanks between elements): a box
//    that held only spaces, tabs or line ends reads empty;
//  - the hierarchy-level name (txtHrchyLevelName) is written with its leading and trailing blanks
//    removed, unlike the other texts, which are written as typed;
//  - a document holds only the characters XML 1.0 allows: every text that enters it leaves out the
//    others (a control character pasted into a box, a lone surrogate, U+FFFE and U+FFFF), but for a
//    vertical tab or a form feed (the manual line and page breaks of a word processor's text), which
//    becomes a line break, CR LF.
bool SavedAsTheSystemDoes(const QString& key, const QString& shown, const QString& read, short record,
                          const Kinds& kinds, const ReadAgain& again)
{
    if (shown == read)
        return true;
    if (OwnNameOf(key) == QLatin1String("txtPos"))
        return shown != QString::number(record);
    if (kinds.dates.contains(key) && read == again.blank.value(key))
        return true;
    if (const QString held = HeldByXml(shown); held != shown)
        return SavedAsTheSystemDoes(key, held, read, record, kinds, again);
    if (OwnNameOf(key) == QLatin1String("txtHrchyLevelName") && read == shown.trimmed())
        return true;
    if (read.isEmpty() && std::all_of(shown.begin(), shown.end(), [](QChar c) {
            return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
        }))
        return true;
    return kinds.entries.contains(key) || kinds.typed.contains(key);
}

}  // namespace

MetadataChecks::FileStamp MetadataChecks::StampOf(const QString& path)
{
    FileStamp stamp;
    QFile file(path);
    const QFileInfo info(path);
    stamp.exists = info.isFile();
    if (!stamp.exists)
        return stamp;
    stamp.modified = info.lastModified();
    if (file.open(QIODevice::ReadOnly))
        stamp.bytes = file.readAll();
    return stamp;
}

void MetadataChecks::HandlerRan(const QString& source)
{
    // 저장 of the editor's menu (FileSave_Click), its tool bar's 저장 and 저장 후 압축 (Toolbar_ButtonClick);
    // the main window's commands of those names leave the editor's file as it was.
    if (atSave_ || (source != QLatin1String("FileSave_Click") && source != QLatin1String("Toolbar_ButtonClick")))
        return;
    if (Mainmeta* editor = forms::IfLoaded<Mainmeta>(); editor && editor->isVisible())
        atSave_ = TakeDownForSave(false);
}

std::optional<MetadataChecks::AtSave> MetadataChecks::TakeDownForSave(bool fromQuestion)
{
    Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    if (!editor || !gMetaDoc)
        return std::nullopt;
    const QString file = editor->MetaFilePath();
    if (file.isEmpty())
        return std::nullopt;
    AtSave save{file, StampOf(file), gMetaDoc->Xml(), gIDInfoIdx, {}, {}, fromQuestion, std::nullopt};
    save.shown = TakeDownEditor(*editor, save.kinds);
    return save;
}

SectionValues MetadataEditorValues()
{
    Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    if (!editor)
        return {};
    Kinds kinds;
    SectionValues values = TakeDownEditor(*editor, kinds);
    for (auto it = values.begin(); it != values.end();) {
        const QString key = it.key().section('{', 0, 0);
        if (kinds.entries.contains(key) || kinds.typed.contains(key) || kinds.dates.contains(key) ||
            OwnNameOf(it.key()) == QLatin1String("txtPos"))
            it = values.erase(it);
        else
            ++it;
    }
    return values;
}

QStringList MetadataControlsHolding(const QList<const QWidget*>& targets)
{
    Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    QStringList names;
    if (!editor)
        return names;
    for (int tab = 0; tab < kMetaSectionCount; ++tab)
        for (const ShownControl& control : ControlsShown(editor->Section(tab).Control(), true))
            if (HoldsAny(control.widget, targets))
                names << MetaSectionName(tab) + "/" + control.name;
    return names;
}

void MetadataChecks::QuestionAsked(bool namesDocument)
{
    asked_.reset();
    if (namesDocument && !atSave_)
        asked_ = TakeDownForSave(true);
}

void MetadataChecks::QuestionAnswered(bool saved)
{
    if (saved && asked_ && !atSave_) {
        LogAction(("check: the metadata editor taken down at the question, its save to " + asked_->file).toStdString());
        atSave_ = std::move(asked_);
    }
    asked_.reset();
}

void MetadataChecks::BoxShown()
{
    if (!atSave_ || !atSave_->fromQuestion || atSave_->written)
        return;
    if (const FileStamp now = StampOf(atSave_->file); now.exists && now != atSave_->before)
        atSave_->written = now.bytes;
}

QStringList MetadataChecks::AfterAction()
{
    savedInAction_ = false;
    if (!atSave_)
        return {};
    const AtSave save = std::move(*atSave_);
    atSave_.reset();
    const FileStamp after = StampOf(save.file);
    if (!save.written && (!after.exists || after == save.before))
        return {};   // nothing was saved
    savedInAction_ = true;
    LogAction(("check: the metadata editor saved " + save.file + "; read back into fresh sections").toStdString());

    // (a question's save, written over since by what the answer let go on: the file as the save wrote it,
    // read from a copy beside it)
    QString readFrom = save.file;
    struct Copy {
        QString path;
        ~Copy()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } copy;
    if (save.written && *save.written != after.bytes) {
        copy.path = save.file + QStringLiteral(".monkey-saved.xml");
        QFile out(copy.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(*save.written) != save.written->size())
            return {QStringLiteral("cannot write %1 to read the metadata save back").arg(copy.path)};
        out.close();
        readFrom = copy.path;
    }

    // read as 열기 reads a file: the program's reader, with validation, into a document of its own
    auto document = NewMetaDocument();
    document->SetValidateOnParse(true);
    if (!document->Load(readFrom)) {
        const xml::ParseError error = document->ParseErrorInfo();
        // A document the save's own check refused is still saved (once the user was told why), and
        // does not open with validation either: it is compared as read without it.
        auto check = NewMetaDocument();
        check->SetValidateOnParse(true);
        if (check->LoadXML(Mainmeta::FixXmlEncoding(save.xml)))
            return {QStringLiteral("the metadata file %1 saved from a valid document does not open (line %2: %3)")
                        .arg(save.file)
                        .arg(error.line)
                        .arg(error.reason.trimmed())};
        document = NewMetaDocument();
        document->SetValidateOnParse(false);
        if (!document->Load(readFrom))
            return {QStringLiteral("the metadata file %1 does not read even without validation (line %2: %3)")
                        .arg(save.file)
                        .arg(document->ParseErrorInfo().line)
                        .arg(document->ParseErrorInfo().reason.trimmed())};
    }
    ReadAgain again;
    try {
        again = LoadAfresh(std::move(document), save.record);
    } catch (const std::exception& error) {
        return {QStringLiteral("the metadata file %1 does not load into the editor's sections: %2")
                    .arg(save.file, QString::fromUtf8(error.what()))};
    }
    ++savesCompared_;
    const SectionValues& read = again.values;
    QStringList problems;
    for (auto it = save.shown.cbegin(); it != save.shown.cend(); ++it) {
        const QString section = it.key().section('/', 0, 0);
        const QString control = it.key().section('/', 1);
        if (!read.contains(it.key())) {
            if (!it.value().isEmpty())
                problems << QStringLiteral("%1, %2: showed '%3' at the save, shows nothing read again")
                                .arg(section, control, Short(it.value()));
            continue;
        }
        ++valuesCompared_;
        if (!SavedAsTheSystemDoes(it.key(), it.value(), read.value(it.key()), save.record, save.kinds, again))
            problems << QStringLiteral("%1, %2: showed '%3' at the save, reads '%4'")
                            .arg(section, control, Short(it.value()), Short(read.value(it.key())));
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        if (!save.shown.contains(it.key()) && !it.value().isEmpty())
            problems << QStringLiteral("%1, %2: showed nothing at the save, reads '%3'")
                            .arg(it.key().section('/', 0, 0), it.key().section('/', 1), Short(it.value()));
    if (problems.isEmpty())
        return {};
    const qsizetype all = problems.size();
    if (all > 12)
        problems = problems.mid(0, 12) << QStringLiteral("(and %1 more)").arg(all - 12);
    problems.prepend(QStringLiteral("the metadata editor's save to %1 (record %2 shown), read back into the editor's sections:")
                         .arg(save.file)
                         .arg(save.record));
    return problems;
}

}  // namespace monkey
