#include "app/metadata/frmWizard.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MetaWindow.h"

#include <QFileInfo>
#include <QPainter>

namespace {

const struct WizardStartRegistration {
    WizardStartRegistration()
    {
        RegisterWizardStart([] { forms::Instance<frmWizard>().Show(); });
    }
} registration;

const QString kCrLf = QStringLiteral("\r\n");

// A sheet with a magic wand beside the text.
QPixmap WizardPicture()
{
    QPixmap picture(96, 120);
    picture.fill(QColor(240, 244, 250));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 90, 110), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 18, 52, 70));
    for (int line = 0; line < 5; ++line)
        p.drawLine(QPointF(22, 32 + 11 * line), QPointF(58, 32 + 11 * line));
    p.setPen(QPen(QColor(60, 60, 60), 4));
    p.drawLine(QPointF(50, 108), QPointF(84, 64));
    p.setPen(QPen(QColor(240, 190, 40), 2));
    p.drawLine(QPointF(84, 54), QPointF(84, 74));
    p.drawLine(QPointF(74, 64), QPointF(94, 64));
    return picture;
}

}  // namespace

frmWizard::frmWizard() : Form(QStringLiteral("frmWizard"))
{
    SetCaption(QStringLiteral("마법사 시작"));
    // Only the size: the dialog opens centred on the window it belongs to.
    SetWidth(6600);
    SetHeight(3300);
    static const char* const texts[] = {"를 작성할 수 있도록 도와줍니다.", "마법사는 사용자가 보다 쉽고 빠르게 표준형식의 메타데이터",
                                        "이 마법사를 사용하기 위해서는 등록하고자 하는 지반정보", "데이터를 먼저 입력해야 합니다."};
    static const int tops[] = {600, 300, 1000, 1300};
    for (int i = 0; i < 4; ++i) {
        forms::Label& label = Label2.Load(i, *this);
        label.SetCaption(QString::fromUtf8(texts[i]));
        label.Move(1800, tops[i], 4600, 285);
    }
    Image1.SetPicture(forms::Picture(WizardPicture()));
    Image1.Move(150, 150, 1440, 1800);
    Command1.SetCaption(QStringLiteral("실 행"));
    Command1.Move(3400, 2300, 1300, 400);
    Command2.SetCaption(QStringLiteral("취 소"));
    Command2.Move(4900, 2300, 1300, 400);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

void frmWizard::XmlFileOpen(const QString& path)
{
    Mainmeta& editor = forms::Instance<Mainmeta>();
    if (!editor.XMLFileToMetaUI(path))
        editor.ShowOpenError();
}

Mainmeta& frmWizard::ShowEditor()
{
    Hide();
    if (MainInfo* main = forms::IfLoaded<MainInfo>())
        main->Hide();
    Mainmeta& editor = forms::Instance<Mainmeta>();
    // The document shown next is the project's, made or read at once: the editor does not read the
    // project's file on its own first.
    editor.FollowProject(false);
    editor.Show();
    return editor;
}

void frmWizard::Command1_Click()
{
    try {
        if (!IsDBConnected() || gDBPath.isEmpty()) {
            TellNoProjectFile();
            Hide();
            return;
        }
        // The wizard replaces the editor's document: input typed into it and not saved is asked about
        // first, as File, Open asks (취소 leaves the wizard, the document and its input as they are).
        if (Mainmeta* editor = forms::IfLoaded<Mainmeta>(); editor && !editor->AskSaveDocument())
            return;
        // The project's metadata file is beside its database where it is now; a database gone is told.
        if (!CheckProjectPath()) {
            Hide();
            return;
        }
        const QString xmlPath = MetaXmlPath(gDBPath);
        if (gFSO.FileExists(xmlPath)) {
            // Yes keeps the old file until the new document is saved over it.
            if (forms::MsgBox(QStringLiteral("XML 파일이 생성되어있습니다.") + kCrLf + QStringLiteral("파일을 덮어쓰겠습니까?"),
                              forms::vbYesNo, QStringLiteral("정보")) != forms::vbYes) {
                ShowEditor();
                XmlFileOpen(xmlPath);
                return;
            }
        }
        Mainmeta& editor = ShowEditor();
        // The project code and the first borehole of the project (none in a project without boreholes).
        const QString project = QStringLiteral("P0142");
        QString hole = gHoleNums.isEmpty() ? QString() : gHoleNums.first();
        if (hole.startsWith(project))
            hole = hole.mid(project.size());
        editor.Wizard(project + hole);
    } catch (const std::exception& error) {
        TellFailure(QStringLiteral("마법사를 실행하지 못했습니다."), QString::fromUtf8(error.what()));
    }
}

void frmWizard::Command2_Click() { Hide(); }
