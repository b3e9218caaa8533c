#include "app/metadata/Mainmeta.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/NotBuilt.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/KessikArchive.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "app/shell/MetaWindow.h"
#include "platform/forms/TypedInput.h"
#include "platform/forms/Waits.h"
#include "platform/forms/WaitCursor.h"
#include "platform/vb/VbRuntime.h"
#include "platform/xml/ErrorQuote.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QPainter>
#include <QShowEvent>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <utility>

static const MetaWindowRegistration<Mainmeta> registration;

// The document follows the open project whether the window is shown or not.
static const bool followsProject = [] {
    FollowProjectChanges([] {
        if (Mainmeta* editor = forms::IfLoaded<Mainmeta>())
            editor->ProjectChanged();
    });
    FollowProjectMoves([](const QString& from, const QString& to) {
        if (Mainmeta* editor = forms::IfLoaded<Mainmeta>())
            editor->ProjectMoved(from, to);
    });
    return true;
}();

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The pictures of the tool bar, 24 x 24: 1 a blank sheet, 2 an open folder, 3 a diskette, 4 a diskette
// with a parcel (save, then the archive).
QPixmap ToolbarPicture(int index)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    const auto diskette = [&p](const QRectF& r) {
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(r);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 1, r.width() * 0.6, r.height() * 0.38));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(r.left() + r.width() * 0.28, r.top() + r.height() * 0.6, r.width() * 0.44, r.height() * 0.4 - 1));
    };
    switch (index) {
    case 1: {
        QPainterPath sheet;
        sheet.moveTo(5, 2);
        sheet.lineTo(14, 2);
        sheet.lineTo(19, 7);
        sheet.lineTo(19, 22);
        sheet.lineTo(5, 22);
        sheet.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.drawLine(QPointF(14, 2), QPointF(14, 7));
        p.drawLine(QPointF(14, 7), QPointF(19, 7));
        break;
    }
    case 2:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(2, 6, 16, 14));
        p.setBrush(QColor(250, 215, 110));
        p.drawPolygon(QPolygonF({QPointF(5, 10), QPointF(22, 10), QPointF(18, 20), QPointF(2, 20)}));
        break;
    case 3:
        diskette(QRectF(3, 3, 18, 18));
        break;
    case 4:
        diskette(QRectF(1, 1, 14, 14));
        p.setBrush(QColor(190, 150, 90));
        p.drawRect(QRectF(11, 12, 11, 10));
        p.drawLine(QPointF(16.5, 12), QPointF(16.5, 22));
        break;
    default:
        break;
    }
    return picture;
}

// Why a document that parsed is no metadata document; empty when it is one. Its root must be the
// metadata document's, and its document type must name the metadata's definition, the one DTD the
// parse trusts: only then has the parse checked it against that definition (one with an internal subset
// alone is checked against that subset; one without a document type has been checked against the
// definition and given its document type, NewMetaDocument).
QString NotMetadataReason(const xml::Document& doc)
{
    const QString root = doc.DocumentElement().TagName();
    if (root != kMetaRootName)
        return QStringLiteral("문서 요소가 <%1>입니다. 메타데이터 문서의 문서 요소는 <%2>입니다.").arg(root, kMetaRootName);
    QXmlStreamReader reader(doc.Xml());
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD) {
            if (reader.dtdSystemId() == kMetaDtdName)
                return QString();
            break;
        }
        if (token == QXmlStreamReader::StartElement)
            break;
    }
    return QStringLiteral("문서형 선언(<!DOCTYPE %1 SYSTEM \"%2\">)이 없어 메타데이터 문서형 정의로 검사할 수 없습니다.")
        .arg(kMetaRootName, kMetaDtdName);
}

// Why a file did not load, in the editor's words: the kind of the parser's error, and the file.
QString LoadFailureReason(const xml::ParseError& error, const QString& path)
{
    switch (xml::FaultOf(error)) {
    case xml::ParseFault::Unreadable:
        return QFileInfo::exists(path) ? QStringLiteral("파일을 읽을 수 없습니다(읽기 권한이 없거나 너무 큰 파일입니다).")
                                       : QStringLiteral("파일이 없습니다.");
    case xml::ParseFault::Empty:
        return QStringLiteral("파일이 비어 있습니다.");
    case xml::ParseFault::NoElement:
        return QStringLiteral("XML 문서가 아닙니다: 문서 요소가 시작되어야 할 곳에 다른 내용이 있습니다.");
    case xml::ParseFault::Encoding:
        return QStringLiteral("XML 문서가 아니거나, 문서가 선언한 문자 인코딩에 맞지 않는 바이트가 있습니다.");
    case xml::ParseFault::NotWellFormed:
        return QStringLiteral("XML 문법에 맞지 않습니다.");
    case xml::ParseFault::Invalid:
        return QStringLiteral("메타데이터 문서형 정의(%1)에 맞지 않습니다.").arg(kMetaDtdName);
    case xml::ParseFault::DtdUnreadable:
        return QStringLiteral("문서를 검사할 문서형 정의(DTD)를 읽을 수 없습니다.");
    case xml::ParseFault::None:
        break;
    }
    return QString();
}

// The database path of the open project; empty when none is open (the template database the window
// reads while there is none counts as none).
QString OpenProjectPath()
{
    if (IsDBConnected() && gConn->State() == db::adStateOpen && !gConn->ReadOnly())
        return gDBPath;
    return QString();
}

bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

}  // namespace

QString MetaParseErrorMessage(const QString& head, const xml::ParseError& whole, const QString& tail)
{
    const xml::ParseError error = xml::Quoted(whole);
    return head + kCrLf + QStringLiteral("에러 코드: ") + QString::number(error.errorCode) + kCrLf +
           QStringLiteral("원인: ") + error.reason + kCrLf + QStringLiteral("오류 문장: ") + error.srcText + kCrLf +
           QString::number(error.line) + QStringLiteral("줄, ") + QString::number(error.linepos) + tail;
}

Mainmeta::Mainmeta() : Form(QStringLiteral("Mainmeta"))
{
    SetCaption(QStringLiteral("메타데이터 입력"));
    edits_.BindForm(*this);

    FileNew.Click = [this] { FileNew_Click(); };
    FileOpen.Click = [this] { FileOpen_Click(); };
    FileSave.Click = [this] { FileSave_Click(); };
    Exit.Click = [this] { Exit_Click(); };
    child.On(&forms::Menu::Click, [this](int Index) { child_Click(Index); });
    child.Load(1, menuInput, QStringLiteral("Borvane 현장결과 입력시스템"));
    child.Load(2, menuInput, QStringLiteral("Borvane 데이터 관리시스템"));

    static const char* const tips[] = {"새 파일", "열기", "저장", "저장 후 압축"};
    for (int i = 1; i <= 4; ++i)
        ImgList_tbl_Meta.Add(ToolbarPicture(i));
    Toolbar.SetImageList(&ImgList_tbl_Meta);
    Toolbar.setIconSize(QSize(24, 24));
    // Pictures without captions: the bar is as high as a picture button.
    Toolbar.setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 1; i <= 4; ++i)
        Toolbar.AddButton(QString(), QString(), forms::tbrDefault, i).SetToolTipText(QString::fromUtf8(tips[i - 1]));
    Toolbar.ButtonClick = [this](forms::ToolbarButton& button) { Toolbar_ButtonClick(button); };
    ArrangeBars();

    // The search box and its button are placed by the layout; the outline has no search yet, which the
    // button says. Everything starts below the tool bar.
    const int top = Toolbar.Height() + 80;
    cmdSearch.Click = [] { TellNotBuilt(); };
    // A text searched for is not part of the document.
    forms::NoTypedInputFrom(txtSearch);
    txtSearch.Move(80, top, 2535, 315);
    cmdSearch.SetCaption(QStringLiteral("검색"));
    cmdSearch.Move(2695, top, 985, 315);
    tvMetaData.Move(80, top + 395, 3600, 7500);

    // Each section fills the page of its tab.
    static const char* const captions[] = {"메타데이터 개체셋 정보", "기준계 정보/배포 정보", "식별 정보", "데이터 품질 정보"};
    SSTab1.Move(3800, top, 11400, 9600);
    for (int tab = 0; tab < kMetaSectionCount; ++tab) {
        SSTab1.SetTabCaption(tab, QString::fromUtf8(captions[tab]));
        QWidget* page = SSTab1.Page(tab);
        sections_[static_cast<size_t>(tab)] = UctrlMetaSection(MakeMetaSection(tab, *this, page), tab);
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(sections_[static_cast<size_t>(tab)].Control());
    }

    if (MainMDI* frame = MainMDI::Frame())
        frame->AddChild(*this);
}

Mainmeta::~Mainmeta()
{
    // The end of the window object: the element order goes, and with it the program.
    ClearElementOrders();
    if (MainMDI::EndProgram())
        MainMDI::EndProgram()();
}

UctrlMetaSection& Mainmeta::Section(int tab)
{
    if (tab < 0 || tab >= kMetaSectionCount)
        throw std::out_of_range("There is no metadata section on that tab.");
    return sections_[static_cast<size_t>(tab)];
}

void Mainmeta::Form_Load()
{
    SetWindowState(forms::vbMaximized);
    gMetaDoc = NewMetaDocument();
    gMetaTemplate = MetaTemplateText();
    if (!LoadCodeLists())
        return;  // the program ends
    try {
        LoadElementOrders();
    } catch (const std::exception&) {
        ShowCodeFileErrorAndEnd();
        return;
    }
    BuildMetaTree();
    InitForm();
    setUp_ = true;
    // Maximising has shown the window already: its showing comes now.
    if (Visible())
        RunMetaCommand([this] { FollowProject(); });
}

void Mainmeta::Form_Resize() { ArrangeControls(); }

void Mainmeta::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    // A window the frame gives back after being minimised shows what it showed; the window's load
    // (which can show it while maximising it) sets the document up itself.
    if (!event->spontaneous() && setUp_)
        RunMetaCommand([this] { FollowProject(); });
}

void Mainmeta::FollowProject(bool read)
{
    const QString project = OpenProjectPath();
    if (followed_ && project_ == project) {
        ShowTarget();
        return;
    }
    // Every command that changes the open project asks about the input typed here before it does. Input
    // still held was asked about by none (the last project came back with a switch of windows, say): it
    // is not dropped unasked. Kept (취소, or a save that wrote nothing), the document shown is taken for the
    // project open now, and its next save asks before it replaces that project's file.
    if (read && edits_.Typed() && !AskSaveDocument()) {
        project_ = project;
        followed_ = true;
        ShowTarget();
        return;
    }
    project_ = project;
    followed_ = true;
    openedFile_.clear();
    if (read) {
        const QString file = project.isEmpty() ? QString() : MetaXmlPath(project);
        if (file.isEmpty() || !QFileInfo(file).isFile()) {
            NewDocument();
        } else if (!XMLFileToMetaUI(file)) {
            // Not the previous project's document under this project's name: the template, which
            // File, Save does not put over the file without asking.
            NewDocument();
            ShowOpenError();
        }
    }
    ShowTarget();
}

void Mainmeta::ProjectChanged()
{
    if (!setUp_ || project_ == OpenProjectPath())
        return;
    RunMetaCommand([this] {
        if (Visible())
            FollowProject();
        else
            LetDocumentGo();
    });
}

void Mainmeta::ProjectMoved(const QString& from, const QString& to)
{
    // The same project where it is now: the document stays, and the files named inside its folder are
    // named where they went.
    const QString fromFolder = QFileInfo(from).absolutePath();
    const QString toFolder = QFileInfo(to).absolutePath();
    const auto moved = [&](QString& path) {
        if (path.startsWith(fromFolder + u'/'))
            path = toFolder + path.mid(fromFolder.size());
    };
    if (project_ == from)
        project_ = to;
    moved(openedFile_);
    moved(ownFile_);
    ShowTarget();
}

bool Mainmeta::TakeMetaFileLocks(std::vector<std::shared_ptr<fs::LockFile>>& locks)
{
    // The open project first: its metadata file is named by where its database is now.
    if (!OpenProjectPath().isEmpty() && !CheckProjectPath())
        return false;
    const QString target = MetaFilePath();
    if (target.isEmpty())
        return true;
    for (const QString& project : MetaFileProjects(target)) {
        std::shared_ptr<fs::LockFile> lock = TakeProjectLock(project, LockPurpose::WriteMetadata);
        if (!lock)
            return false;
        locks.push_back(std::move(lock));
    }
    return true;
}

void Mainmeta::LetDocumentGo()
{
    ForgetTypedInput();
    project_ = OpenProjectPath();
    followed_ = false;
    NewDocument();
    ShowTarget();
}

void Mainmeta::ShowTarget()
{
    const QString target = MetaFilePath();
    SetCaption(QStringLiteral("메타데이터 입력 - ") + (target.isEmpty() ? QStringLiteral("저장할 파일 없음") : target));
}

void Mainmeta::InitForm()
{
    RunMetaCommand([this] {
        if (IsDBConnected())
            ConnectDB(true);
        else
            ConnectDB(false);
        NewDocument();
        for (const int tab : {kObjectInfoTab, kRefSystemTab, kDataQualityTab, kIDInfoTab})
            Section(tab).Call(QStringLiteral("UserControl_Init"));
        Section(kIDInfoTab).Call(QStringLiteral("SStabEnable"));
        // The user works on the identification tab; the other sections are filled by opening a
        // document and by the wizard.
        SSTab1.SetTabEnabled(kIDInfoTab, true);
        SSTab1.SetTab(kIDInfoTab);
        for (const int tab : {kObjectInfoTab, kRefSystemTab, kDataQualityTab})
            SSTab1.SetTabEnabled(tab, false);
    });
    // The template is the document of no project; an open project's file is read when the window shows.
    project_ = OpenProjectPath();
    followed_ = project_.isEmpty();
    ShowTarget();
    ForgetTypedInput();
}

void Mainmeta::ForgetTypedInput() { edits_.ForgetTyped(); }

void Mainmeta::NewDocument()
{
    if (!LoadXMLString(gMetaTemplate, false))
        forms::MsgBox(MetaParseErrorMessage(QStringLiteral("새 문서 생성 중 오류가 발생했습니다."), gMetaDoc->ParseErrorInfo(),
                                            QStringLiteral("문자")),
                      forms::vbExclamation);
}

bool Mainmeta::LoadXMLString(const QString& text, bool validate)
{
    if (!gMetaDoc)
        gMetaDoc = NewMetaDocument();
    gMetaDoc->SetValidateOnParse(validate);
    if (!gMetaDoc->LoadXML(text))
        return false;
    // A new document (File, New, the wizard, the window's set-up) belongs to the project, and comes
    // from no file.
    openedFile_.clear();
    ownFile_.clear();
    ShowTarget();
    RefreshMetaUI();
    ForgetTypedInput();
    return true;
}

void Mainmeta::RefreshMetaUI()
{
    for (const int tab : {kObjectInfoTab, kRefSystemTab, kIDInfoTab, kDataQualityTab}) {
        Section(tab).Call(QStringLiteral("ClearControls"));
        Section(tab).LoadFromDocument();
    }
}

bool Mainmeta::XMLFileToMetaUI(const QString& path)
{
    // A separate document: a file that does not load leaves gMetaDoc, and the sections showing it, as
    // they were. Reading, validating and showing a large file takes seconds.
    const forms::WaitCursor busy;
    refusedHead_.clear();
    refusedReason_.clear();
    failedFile_ = path;
    std::unique_ptr<xml::Document> loaded = NewMetaDocument();
    loaded->SetValidateOnParse(true);
    if (!loaded->Load(path)) {
        loadError_ = loaded->ParseErrorInfo();
        return false;
    }
    loadError_ = xml::ParseError{};
    // Well-formed XML is not yet metadata: another document would leave every section blank and become
    // the file File, Save rewrites.
    const QString foreign = NotMetadataReason(*loaded);
    if (!foreign.isEmpty()) {
        refusedHead_ = QStringLiteral("메타데이터 파일이 아니어서 열지 않았습니다.");
        refusedReason_ = foreign;
        return false;
    }
    // The sections show the file before it becomes the document. A file they cannot show (a section
    // fails, or the search panel looks a district up without a project database) would be the document
    // while the window showed blanks, and a save would write what the user never saw: the document
    // shown before comes back, and the error is told once, by the caller, not by every step that met it.
    std::unique_ptr<xml::Document> previous = std::exchange(gMetaDoc, std::move(loaded));
    {
        MetaFailureHold hold;
        RunMetaCommand([this] { RefreshMetaUI(); });
        refusedReason_ = hold.First();
    }
    if (!refusedReason_.isEmpty()) {
        refusedHead_ = QStringLiteral("메타데이터 파일을 화면에 보일 수 없어 열지 않았습니다. 편집 중인 문서는 그대로입니다.");
        gMetaDoc = std::move(previous);
        // The previous document shows again what it showed before (an error now is told with the first).
        const MetaFailureHold again;
        if (gMetaDoc)
            RunMetaCommand([this] { RefreshMetaUI(); });
        else
            RunMetaCommand([this] { NewDocument(); });
        return false;
    }
    // File, Open names the file again once this returns; the wizard's reopen is the project's own file.
    failedFile_.clear();
    openedFile_.clear();
    ownFile_ = path;
    ShowTarget();
    ForgetTypedInput();
    return true;
}

void Mainmeta::ShowOpenError() const
{
    // The file named as the user may read it: a name's bytes that are no text print as "?".
    const QString file = xml::Readable(failedFile_);
    if (!refusedReason_.isEmpty()) {
        TellFailure(refusedHead_ + kCrLf + file, xml::Readable(refusedReason_));
        return;
    }
    // The parse-error message as it stands, then the file and why in the editor's words.
    forms::MsgBox(MetaParseErrorMessage(QStringLiteral("문서를 읽어오는 중 오류가 발생했습니다."), loadError_,
                                        QStringLiteral(", 오류")) +
                      kCrLf + QStringLiteral("파일: ") + file + kCrLf + LoadFailureReason(loadError_, failedFile_),
                  forms::vbInformation, QStringLiteral("오류"));
}

void Mainmeta::OpenXMLFile()
{
    if (!AskSaveDocument())
        return;
    CommonDlg.CancelError = true;
    CommonDlg.Filter = QStringLiteral("xml 파일 (*.xml)|*.xml");
    try {
        CommonDlg.ShowOpen();
    } catch (const vb::VbError&) {
        return;  // cancelled: nothing changes
    }
    const QString path = CommonDlg.FileName;
    if (!XMLFileToMetaUI(path)) {
        ShowOpenError();
        return;
    }
    // The opened file is the one File, Save writes back to while its document is shown; the project
    // path stays the project's.
    openedFile_ = path;
    ShowTarget();
}

QString Mainmeta::MetaFilePath() const
{
    if (!openedFile_.isEmpty())
        return openedFile_;
    const QString project = OpenProjectPath();
    return project.isEmpty() ? QString() : MetaXmlPath(project);
}

QString Mainmeta::FixXmlEncoding(const QString& text)
{
    const qsizetype end = text.indexOf(QStringLiteral("?>"));
    if (end < 0)
        return text;
    QString head = text.left(end);
    if (!head.contains(QStringLiteral("encoding=")))
        head += QStringLiteral(" encoding=\"euc-kr\"");
    return head + text.mid(end);
}

void Mainmeta::ClearCheckDoc()
{
    if (!gCheckDoc)
        return;
    const xml::Element root = gCheckDoc->DocumentElement();
    if (root.IsNull())
        return;
    for (xml::Node last = root.LastChild(); !last.IsNull(); last = root.LastChild())
        root.RemoveChild(last);
}

bool Mainmeta::SaveMetaXML(bool* valid)
{
    // A project's metadata file is covered by the project's lock: it is written under the lock (this
    // program's own when it holds the project, else one taken for the write and given back after it),
    // and one another program holds is not written, with nothing asked.
    std::vector<std::shared_ptr<fs::LockFile>> projectLocks;
    if (!TakeMetaFileLocks(projectLocks))
        return false;
    const QString target = MetaFilePath();
    if (target.isEmpty() || !gMetaDoc) {
        forms::MsgBox(kNoProjectMessage, forms::vbOKOnly);
        return false;
    }
    // A box writes what the user typed into the document when the focus leaves it; 저장 of the tool bar
    // and of the menu takes no focus, so the focus leaves the box for the save and comes back afterwards.
    // The box is the one the window keeps the focus in, active or not: a question answered 저장 has
    // taken the activation, which the window gets back only after the save (the window manager's
    // event), and a focus that left with the activation wrote nothing.
    const QPointer<QWidget> typing = focusWidget();
    if (typing && isAncestorOf(typing)) {
        if (!typing->hasFocus()) {
            QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(typing, &left);
        }
        typing->clearFocus();
    }
    const auto giveBack = qScopeGuard([this, typing] {
        if (typing && isAncestorOf(typing) && typing->isVisible() && !QApplication::focusWidget())
            typing->setFocus(Qt::OtherFocusReason);
    });
    // A file holds metadata the document shown did not come from (a new document, the previous
    // project's, another file's): it is replaced only when the user says so.
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isDir() && !SameFile(ownFile_, target) &&
        forms::MsgBox(QStringLiteral("편집 중인 메타데이터는 이 파일에서 읽은 것이 아닙니다.") + kCrLf + target + kCrLf +
                          QStringLiteral("저장하면 이 파일에 있던 메타데이터는 없어집니다. 이 파일에 저장하겠습니까?"),
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, QStringLiteral("확인")) != forms::vbYes)
        return false;
    // A copy of the text validates against the DTD its document type names; a document that fails is
    // still saved once the user has read why.
    const forms::WaitCursor busy;
    if (!gCheckDoc)
        gCheckDoc = NewMetaDocument();
    gCheckDoc->SetValidateOnParse(true);
    const bool checked = gCheckDoc->LoadXML(FixXmlEncoding(gMetaDoc->Xml()));
    if (valid)
        *valid = checked;
    if (checked) {
        ClearCheckDoc();
    } else {
        const xml::ParseError error = gCheckDoc->ParseErrorInfo();
        ClearCheckDoc();
        forms::MsgBox(MetaParseErrorMessage(QStringLiteral("저장하고자 하는 메타데이터에 오류가 있습니다"), error,
                                            QStringLiteral("문자") + kCrLf + QStringLiteral("오류가 발생하였습니다. 확인하세요!")),
                      forms::vbInformation, QStringLiteral("오류"));
    }
    try {
        gMetaDoc->Save(target);
    } catch (const std::exception& error) {
        TellFailure(QStringLiteral("메타데이터 파일을 저장할 수 없습니다.") + kCrLf + target, QString::fromUtf8(error.what()));
        return false;
    }
    ownFile_ = target;
    ShowTarget();
    ForgetTypedInput();
    return true;
}

bool Mainmeta::AskSaveDocument()
{
    InputAnswers answers;
    return AskDocument(answers) && answers.CarryOut();
}

bool Mainmeta::AskDocument(InputAnswers& answers)
{
    // A document taken for a project that is no longer open went when that project closed
    // (ProjectChanged): what is typed now was typed into the document held now.
    if (!edits_.Typed())
        return true;
    // One question for one command: while another command's question is open, the document stays.
    if (!answers.Open())
        return false;
    const QString target = MetaFilePath();
    const int answer = forms::MsgBox(QStringLiteral("[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.") + kCrLf +
                                         QStringLiteral("파일: ") + (target.isEmpty() ? QStringLiteral("저장할 파일 없음") : target) +
                                         kCrLf + QStringLiteral("저장하시겠습니까?"),
                                     forms::vbSaveDiscardCancel + forms::vbQuestion, QStringLiteral("확인"));
    const QPointer<Mainmeta> self(this);
    if (answer == forms::vbYes) {
        // A document the check finds invalid is written, but the user decides on it before it goes.
        answers.OnSave([self] {
            bool valid = false;
            return self && self->SaveMetaXML(&valid) && valid;
        });
        return true;
    }
    if (answer != forms::vbNo)
        return false;
    // Let go: the window shown shows it until the command replaces it; a hidden one never shows it again.
    answers.OnLetGo([self] {
        if (!self)
            return;
        self->ForgetTypedInput();
        if (!self->Visible())
            RunMetaCommand([self] {
                if (self)
                    self->LetDocumentGo();
            });
    });
    return true;
}

void Mainmeta::Wizard(const QString& code)
{
    ProjectCode = code.left(5);
    WizardCode = code;
    // The new document is the open project's.
    FollowProject(false);
    const forms::WaitCursor busy;
    RunMetaCommand([this] {
        NewDocument();
        // The wizard start has asked before replacing the project's metadata file.
        ownFile_ = MetaFilePath();
        // What the wizard puts in is in no file yet: input of the user's until it is saved.
        edits_.NoteTyped();
        // The quality section's defaults go in before the identification's.
        for (const int tab : {kObjectInfoTab, kRefSystemTab, kDataQualityTab, kIDInfoTab}) {
            Section(tab).Call(QStringLiteral("ClearControls"));
            Section(tab).Call(QStringLiteral("Wizard"));
        }
        Inform(QStringLiteral("기본정보가 입력되었습니다. 상세정보를 입력해주세요."));
        Section(kIDInfoTab).Call(QStringLiteral("init_focus"), {QVariant::fromValue<short>(0)});
    });
}

void Mainmeta::CompressSetting(InputAnswers* answers)
{
    if (forms::MsgBox(QStringLiteral("파일 압축을 위하여 DB와의 연결을 종료합니다. 계속하시겠습니까?"), forms::vbYesNo,
                      QStringLiteral("알림")) != forms::vbYes)
        return;
    if (answers && !answers->CarryOut())
        return;  // a page's save failed and told why: nothing is packed
    // The folder packed is the project's where its database is now; one gone is not packed.
    if (!CheckProjectPath())
        return;
    // Only the connection closes: the project's lock stays held, so that no other program opens the
    // project while it is packed or in the moment before it opens here again.
    CloseConnection(gConn);
    Compress();
    // The project comes back (the template database, as the window's set-up takes it, when it cannot).
    // The document just saved and archived stays shown, and with it the file File, Save writes: an empty
    // template in its place would go over the project's metadata file at the next save.
    if (gDBPath.isEmpty() || !ConnectDB(true))
        ConnectDB(false);
    ShowTarget();
}

bool Mainmeta::Compress()
{
    const qsizetype slash = gDBPath.lastIndexOf(u'/');
    if (gDBPath.isEmpty() || slash <= 0) {
        TellNoProjectFile();
        return false;
    }
    const forms::WaitCursor busy;
    const QString folder = gDBPath.left(slash);
    const QString fileName = gDBPath.mid(slash + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString archive = folder.left(std::max<qsizetype>(folder.lastIndexOf(u'/'), 0)) + u'/' +
                            (dot >= 0 ? fileName.left(dot) : fileName) + QStringLiteral(".zip");
    // The project's lock stays held while the folder is packed (the project is still this program's), and
    // stays out of the archive: unpacked elsewhere it would keep the project from opening there.
    const QString entryFolder = folder.mid(folder.lastIndexOf(u'/') + 1) + u'/';
    QStringList leftOut{entryFolder + QFileInfo(ProjectLockPath(gDBPath)).fileName()};
    // The lock file held, also when it is named after the database's name before a rename.
    if (gProjectLock && gProjectLock->Held())
        leftOut << entryFolder + QFile::decodeName(QByteArray::fromStdString(gProjectLock->Path().filename().string()));
    leftOut.removeDuplicates();
    QString reason;
    if (!ArchiveFolder(archive, folder, leftOut, &reason)) {
        TellFailure(QStringLiteral("압축 파일을 만들지 못했습니다.") + kCrLf + archive, reason);
        return false;
    }
    Inform(QStringLiteral("압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!"));
    return true;
}

void Mainmeta::ArrangeControls()
{
    if (ScaleHeight() < tvMetaData.Height())
        return;
    txtSearch.SetLeft(80);
    txtSearch.SetTop(Toolbar.Height() + 80);
    cmdSearch.SetLeft(txtSearch.Left() + txtSearch.Width() + 80);
    cmdSearch.SetTop(txtSearch.Top());
    tvMetaData.SetLeft(80);
    tvMetaData.SetTop(txtSearch.Top() + txtSearch.Height() + 80);
    tvMetaData.SetHeight(ScaleHeight() - tvMetaData.Top() - 80 - 500);
}

// --- Commands ---

// The editor's own 새 파일 and 열기 replace the document shown: input not saved is asked about first.
void Mainmeta::FileNew_Click()
{
    if (AskSaveDocument())
        RunMetaCommand([this] { NewDocument(); });
}

void Mainmeta::FileOpen_Click() { OpenXMLFile(); }

void Mainmeta::FileSave_Click() { SaveMetaXML(); }

void Mainmeta::Exit_Click()
{
    if (MainMDI::SettleBeforeEnd() && MainMDI::EndProgram())
        MainMDI::EndProgram()();
}

void Mainmeta::closeEvent(QCloseEvent* event)
{
    if (forms::HoldCloseWhileWaiting(Outer(), event))
        return;
    bool goOn = false;
    forms::RunHandler([] { return QStringLiteral("Mainmeta_Form_QueryUnload"); },
                      [&goOn] { goOn = MainMDI::SettleBeforeEnd(); });
    if (!goOn) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void Mainmeta::child_Click(int Index)
{
    if (Index == 1) {
        // Without a connection object the project's connection comes back (none without a project).
        if (!IsDBConnected())
            ReconnectProject();
        Hide();
        forms::Instance<MainInfo>().Show();
    } else if (Index == 2) {
        if (MainInfo* main = forms::IfLoaded<MainInfo>())
            main->Hide();
        Show();
    }
}

void Mainmeta::Toolbar_ButtonClick(forms::ToolbarButton& Button)
{
    switch (Button.Index()) {
    case 1: FileNew_Click(); break;
    case 2: OpenXMLFile(); break;
    case 3: SaveMetaXML(); break;
    case 4: {
        // The archive holds the project as stored: input typed on the data pages (set aside behind this
        // window) is asked about first, and the answer carried out once the user agrees to pack. A save
        // that wrote nothing makes no archive.
        // The locks of the file to write (and the open project's place) are checked before the question:
        // a refusal asks nothing, so no answer is taken that the save could not carry out.
        std::vector<std::shared_ptr<fs::LockFile>> locks;
        if (!TakeMetaFileLocks(locks))
            break;
        InputAnswers answers;
        if (AskUnsavedInput(LoadedDataPages(), answers) && SaveMetaXML())
            CompressSetting(&answers);
        break;
    }
    default: break;
    }
}
