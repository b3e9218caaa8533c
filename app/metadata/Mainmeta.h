#pragma once

#include "app/foundation/PageEdits.h"
#include "app/metadata/UctrlMetaSection.h"
#include "platform/forms/Forms.h"
#include "platform/fs/LockFile.h"
#include "platform/xml/Document.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class InputAnswers;

// The metadata editor: the second child window of the frame, captioned "메타데이터 입력". It hosts the
// four section controls on the tab control SSTab1, the fixed outline tree tvMetaData, a menu and a tool
// bar, and owns the life cycle of the shared metadata document gMetaDoc: a new document from the
// template, opening an XML file with validation, saving with validation of a copy, the sections'
// wizards, and telling the sections to reload from the document. One instance, reached with
// forms::Instance<Mainmeta>(); the frame and the main window reach it through the shell's MetaWindow().
//
// Errors: the window writes no log. A section's error during InitForm, RefreshMetaUI or Wizard ends the
// command with a message giving the reason.
class Mainmeta : public forms::Form {
public:
    Mainmeta();
    ~Mainmeta() override;

    // --- Controls ---
    forms::ImageList ImgList_tbl_Meta{QStringLiteral("ImgList_tbl_Meta")};
    forms::Menu menuFile{*this, QStringLiteral("menuFile"), QStringLiteral("파일")};
    forms::Menu FileNew{menuFile, QStringLiteral("FileNew"), QStringLiteral("새 파일")};
    forms::Menu FileOpen{menuFile, QStringLiteral("FileOpen"), QStringLiteral("열기")};
    forms::Menu FileSave{menuFile, QStringLiteral("FileSave"), QStringLiteral("저장")};
    forms::Menu Exit{menuFile, QStringLiteral("Exit"), QStringLiteral("종료")};
    forms::Menu menuInput{*this, QStringLiteral("menuInput"), QStringLiteral("입력")};
    forms::ControlArray<forms::Menu> child{QStringLiteral("child")};
    forms::Toolbar Toolbar{*this, QStringLiteral("Toolbar")};
    forms::CommonDialog CommonDlg{QStringLiteral("CommonDlg")};
    forms::TextBox txtSearch{*this, QStringLiteral("txtSearch")};
    forms::CommandButton cmdSearch{*this, QStringLiteral("cmdSearch")};
    forms::TreeView tvMetaData{*this, QStringLiteral("tvMetaData")};
    forms::SSTab SSTab1{*this, QStringLiteral("SSTab1"), nullptr, 4};

    // The section on a tab (MetaSectionTab), called by member name.
    UctrlMetaSection& Section(int tab);

    // Set by Wizard: the code it was given, and its first five characters (the project code), which the
    // object-information section's wizard reads.
    QString WizardCode;
    QString ProjectCode;

    // --- Public operations ---
    // Connects (the project when a connection object exists, else the template database read-only),
    // makes a new document and sets the sections up; only tab 2 stays selectable.
    void InitForm();
    // Loads the XML file, validated, in place of the document and refreshes the sections; false when the
    // file did not load (LoadError() says why; a file with the root MD_메타데이터 and no document type is
    // checked against "Sample.dtd" all the same), is no metadata document (another root element, or a
    // document type that does not name "Sample.dtd" to check it against) or the sections could not show it (a
    // section's error, a lookup without its database): the document, the sections and the file
    // File, Save writes keep what they had.
    bool XMLFileToMetaUI(const QString& path);
    const xml::ParseError& LoadError() const { return loadError_; }
    // Why the last XMLFileToMetaUI failed, once: the open message of a file that did not load ("문서를
    // 읽어오는 중 오류가 발생했습니다." and the parser's code, reason, line text and place, then "파일: "
    // with the file and the reason in the editor's words), or what was refused (no metadata, or not to
    // be shown), the file and the reason; every text readable (no raw bytes); for
    // File, Open, the wizard start's reopen and the project's file read when the window shows.
    void ShowOpenError() const;
    // A new document filled with the sections' defaults.
    void Wizard(const QString& code);
    // Toolbar button 4 (저장 후 압축) runs it once input typed on the data pages is asked about
    // (AskUnsavedInput) and the document saved: asks, carries out the `answers` about the pages (a save
    // that fails packs nothing), closes the project connection, packs the project folder (Compress),
    // then reconnects the project (the template database when it cannot). The saved document stays
    // shown, so that the next File, Save writes it again, not an empty one.
    void CompressSetting(InputAnswers* answers = nullptr);
    // Packs the folder of gDBPath into "<parent>/<database name>.zip"; a failure is told with its
    // reason, leaves no partial archive and keeps an older one; false then.
    bool Compress();
    // Does nothing; nothing calls it.
    void UpdateMetaTable() {}

    // The file File, Save writes follows the document shown: the file File, Open loaded, while its
    // document is shown; after a new document, the wizard or the wizard's reopen, the open project's
    // database path with the extension ".xml"; empty when there is neither. The window's title names it.
    QString MetaFilePath() const;

    // The document follows the open project: when the project open now (or none) is not the one the
    // document was taken for, the document becomes the project's metadata file, read with validation,
    // when there is one (a new document from the template, and the open message, when it does not
    // load), else a new document from the template; a file File, Open loaded is no longer the target.
    // Input typed into the document that no command asked about is asked about first (AskSaveDocument);
    // kept, the document stays shown and is taken for the project open now. Showing the window runs it.
    // The wizard start passes read = false before it shows the window: it makes or reads the project's
    // document itself at once.
    void FollowProject(bool read = true);
    // The open project changed (opened, created or closed; installed with FollowProjectChanges): unless
    // the document was taken for the project open now, a shown window follows it at once
    // (FollowProject); a hidden one lets its document go, input and all, and reads the project's file
    // when it shows. Errors are told, never thrown.
    void ProjectChanged();
    // The open project's database was found moved (FollowProjectMoves): the same project, so the document
    // stays; the files it names inside the project's folder are named where they are now.
    void ProjectMoved(const QString& from, const QString& to);

    // Before the document is dropped (the open project changes, the wizard, the program ends): when the
    // user gave input in the sections since the document was read or last saved, asks whether to save
    // it, naming the file File, Save writes ("[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다." ...,
    // 저장 / 저장 안 함 / 취소). 저장 saves as File, Save does; a save that writes nothing or finds the
    // document invalid gives false: the command stops. 저장 안 함 gives true and lets the input go: it is
    // asked about no more, and a hidden window's document goes with it (the window reads the project's
    // file when it shows); a shown window's document is replaced by the command. False for 취소; true
    // when nothing was typed.
    bool AskSaveDocument();
    // The same question as one of several a command asks (the data pages' first): what its answer does
    // is added to `answers` and done when they are carried out (InputAnswers, DataPages.h).
    bool AskDocument(InputAnswers& answers);

    // --- Commands ---
    void FileNew_Click();
    void FileOpen_Click();
    void FileSave_Click();
    // Ends the program as the frame's 종료 does: input typed on the data pages and here is asked about
    // first (MainMDI::SettleBeforeEnd).
    void Exit_Click();
    void child_Click(int Index);
    void Toolbar_ButtonClick(forms::ToolbarButton& Button);

    // The number of nodes of the outline tree.
    static constexpr int kMetaTreeNodes = 154;
    // Builds the outline tree anew (the window's load builds it once).
    void BuildMetaTree();
    // The layout of the search box, its button and the tree for the window's inner size.
    void ArrangeControls();

    // Puts ` encoding="euc-kr"` into a declaration that names no encoding (the DOM's text drops it).
    static QString FixXmlEncoding(const QString& text);

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void showEvent(QShowEvent* event) override;
    // The window's end ends the program: the user closing it is asked as 종료 asks (Exit_Click).
    void closeEvent(QCloseEvent* event) override;

private:
    void NewDocument();
    bool LoadXMLString(const QString& text, bool validate);
    void RefreshMetaUI();
    void OpenXMLFile();
    // False when nothing was written; `valid` (when given) tells whether the document passed the DTD
    // check (an invalid one is still written once the user has read why).
    // The metadata file of a project (MetaFileProjects) is written only under that project's lock
    // (TakeMetaFileLocks): another program's project is refused with its message and nothing written.
    bool SaveMetaXML(bool* valid = nullptr);
    // The locks a write of the metadata file needs, into `locks`: the open project's place checked
    // (CheckProjectPath), then the lock of each project beside the file File, Save writes (TakeProjectLock
    // for the metadata file; this program's own when it holds that project). False, the user told, when
    // one is refused or the open project's file is gone.
    bool TakeMetaFileLocks(std::vector<std::shared_ptr<fs::LockFile>>& locks);
    // The document is as it was loaded or saved: no input of the user's since.
    void ForgetTypedInput();
    // The document goes, input and all: a new document from the template in its place, and the open
    // project's file read when the window shows.
    void LetDocumentGo();
    static void ClearCheckDoc();
    // The window's title: its caption and the file File, Save writes.
    void ShowTarget();

    std::array<UctrlMetaSection, kMetaSectionCount> sections_;
    xml::ParseError loadError_;
    // The file the last XMLFileToMetaUI did not take; empty after one that succeeded.
    QString failedFile_;
    // When it parsed but was refused (no metadata, or the sections could not show it): what the message
    // says of it and why; empty after a load that failed or succeeded.
    QString refusedHead_;
    QString refusedReason_;
    // The file File, Open loaded the document shown from; empty when the document shown is the
    // project's (new, made by the wizard or reopened by it).
    QString openedFile_;
    // The file File, Save may write without asking: the one the document was read from or last saved
    // to, or the project's file the wizard start asked to replace. Empty for a new document: saving it
    // over a file that exists asks first, naming the file.
    QString ownFile_;
    // The project database path ("" for none) open when the document held was taken: made at the
    // window's set-up, let go (LetDocumentGo) or taken by FollowProject.
    QString project_;
    // The document is the one FollowProject takes for project_ (its file read, or the template when it
    // has none); false while a project's file waits to be read when the window shows.
    bool followed_ = false;
    // The window's load has run to its end.
    bool setUp_ = false;
    // The document's edit state: the note of the input the user typed into it (the sections' controls
    // note their own; what the wizard puts in is input too), bound to this window.
    PageEdits edits_;
};

// A parse-error message: the head line, then CR LF separated "에러 코드: ", "원인: ", "오류 문장: " lines
// and the line number, "줄, ", the position in the line and the tail. The reason and the line are
// quoted in part around the error (xml::Quoted), so that a long line still gives a small box.
QString MetaParseErrorMessage(const QString& head, const xml::ParseError& error, const QString& tail);
