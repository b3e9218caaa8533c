// The metadata editor as a person sees it: the window in the frame, filled by the wizard over a project
// with two boreholes, with every section and every tab of it shown in turn. No control may lie outside
// its container, no two controls on top of each other, no text cut; every fault is printed with the
// control's name and rectangles.
//
// With BORVANE_SCREENSHOT_DIR set, a picture of every state is saved there as a PNG file.

#include "WizardProjectFixture.h"

#include "app/metadata/Mainmeta.h"
#include "app/metadata/dataquality/UctrlDataQuality.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "app/shell/MainMDI.h"
#include "tests/support/LayoutAudit.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <functional>
#include <set>

namespace {

namespace audit = layout_audit;

// The tab controls inside `area` that no other tab control inside it holds.
std::vector<QTabWidget*> OuterTabs(QWidget& area)
{
    std::vector<QTabWidget*> outer;
    for (QTabWidget* tabs : area.findChildren<QTabWidget*>()) {
        bool nested = false;
        for (QWidget* w = tabs->parentWidget(); w && w != &area; w = w->parentWidget())
            nested = nested || qobject_cast<QTabWidget*>(w) != nullptr;
        if (!nested)
            outer.push_back(tabs);
    }
    return outer;
}

// Shows every tab of every tab control inside `area` in turn, the tab controls inside a tab with it,
// and calls `visit` with a name for each state; every tab control is given back its first tab.
void ForEachTab(QWidget& area, const QString& prefix, const std::function<void(const QString&)>& visit)
{
    for (QTabWidget* tabs : OuterTabs(area)) {
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            const QString state = prefix + QStringLiteral("-%1-%2").arg(tabs->objectName()).arg(i);
            visit(state);
            if (QWidget* page = tabs->widget(i))
                ForEachTab(*page, state, visit);
        }
        tabs->setCurrentIndex(first);
        QApplication::processEvents();
    }
}

class MetaLayoutTest : public WizardProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WizardProjectFixture::SetUp());
        gConn->Execute("insert into GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, PRO_GOAL, PROJECT_WORK_COMPANY, CLASS_CODE, "
                       "PROJECT_START_SPOT) values ('P0142', '시험단지', '', '보르베인지반', '0102', '110002태평로')");
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_TYPE, HOLE_LOCATION_TM_X, "
                       "HOLE_LOCATION_TM_Y, HOLE_EL, HOLE_TOTAL_DEPTH, HOLE_DATE_FROM, HOLE_DATE_TO, HOLE_DB_INPUTDAY, "
                       "HOLE_DB_INPUTBY) values ('P0142', 'P0142BH001', 'BH-1', 'Boring', 451234.5, 198765.25, 12.5, 20, "
                       "'2004-03-02', '2004-07-15', '2006-06-22', '김조사')");
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_DB_INPUTBY) values "
                       "('P0142', 'P0142BH002', 'BH-2', '김조사')");
        gHoleNums = QStringList{"P0142BH001", "P0142BH002"};
    }
    void TearDown() override
    {
        forms::UnloadAll();
        frame.reset();
        WizardProjectFixture::TearDown();
    }

    static void SavePicture(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    }

    // Audits the window in every tab state; the faults, each once, and the states seen.
    static QStringList AuditEveryTab(QWidget& window, const QString& name, QStringList* states = nullptr)
    {
        QStringList report;
        std::set<QString> seen;
        const auto visit = [&](const QString& state) {
            if (states != nullptr)
                *states << state;
            SavePicture(window, state);
            for (const audit::Violation& v : audit::Audit(window, name))
                if (const QString line = audit::Describe(v); seen.insert(line).second)
                    report << line + QStringLiteral("  [") + state + QStringLiteral("]");
        };
        visit(name);
        ForEachTab(window, name, visit);
        return report;
    }

    // The editor opened from the frame's menu as the user opens it, filled by the wizard, with every
    // section and tab selectable (not only those a new document leaves so).
    Mainmeta* OpenFilledEditor()
    {
        frame.emplace();
        frame->show();
        frame->child_Click(2);
        Mainmeta* editor = forms::IfLoaded<Mainmeta>();
        if (editor == nullptr || !editor->Visible())
            return nullptr;
        (*ui)->AnswerMsgBox(forms::vbOK);
        editor->Wizard("P0142");
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"기본정보가 입력되었습니다. 상세정보를 입력해주세요."}));
        (*ui)->Clear();
        for (QTabWidget* tabs : editor->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                tabs->setTabEnabled(i, true);
        QApplication::processEvents();
        return editor;
    }

    struct Frame : MainMDI {
        ~Frame() override { forms::UnloadAll(); }
    };
    std::optional<Frame> frame;
};

TEST_F(MetaLayoutTest, EverySectionAndTabOfTheEditorIsLaidOutWhole)
{
    Mainmeta* editor = OpenFilledEditor();
    ASSERT_NE(editor, nullptr);
    // At each size of the frame a user gives it: a small screen, a window of its own, maximised on a
    // full-HD screen.
    QStringList report;
    QStringList states;
    for (const QSize outer : {QSize(1024, 768), QSize(1380, 840), QSize(1920, 1080)}) {
        const QSize margins = frame->frameGeometry().size() - frame->size();
        frame->move(0, 0);
        frame->resize(outer - margins);
        QApplication::processEvents();
        const QString size = QStringLiteral("@%1x%2").arg(outer.width()).arg(outer.height());
        // The quantitative result's tab asks whether the conformance result the wizard made goes: it stays.
        (*ui)->AnswerMsgBox(forms::vbCancel);
        states.clear();
        for (const QString& line : AuditEveryTab(editor->Outer(), QStringLiteral("Mainmeta"), &states))
            report << line + size;
        EXPECT_TRUE((*ui)->AllAnswered());
        (*ui)->Clear();
    }
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();

    // Each section, each tab of the identification (with the extent's two) and of the quality report
    // (with the conformance result's two) was shown.
    const QString identification = QStringLiteral("Mainmeta-SSTab1-2-SSTabIdInfo-");
    const QString quality = QStringLiteral("Mainmeta-SSTab1-3-SSTabReport-");
    const QStringList expected{QStringLiteral("Mainmeta"),
                               QStringLiteral("Mainmeta-SSTab1-0"),
                               QStringLiteral("Mainmeta-SSTab1-1"),
                               QStringLiteral("Mainmeta-SSTab1-2"),
                               identification + "0",
                               identification + "1",
                               identification + "2",
                               identification + "3",
                               identification + "3-SSTabET-0",
                               identification + "3-SSTabET-1",
                               identification + "4",
                               identification + "5",
                               QStringLiteral("Mainmeta-SSTab1-3"),
                               quality + "0",
                               quality + "0-SSTab-0",
                               quality + "0-SSTab-1",
                               quality + "1"};
    EXPECT_EQ(states, expected);
}

// The check reaches into every section: a field put outside its frame is found and named.
TEST_F(MetaLayoutTest, AFieldOutsideItsFrameIsFound)
{
    Mainmeta* editor = OpenFilledEditor();
    ASSERT_NE(editor, nullptr);
    // The frame at the size of a small screen's window: it opens maximised on the test's smaller screen.
    frame->setWindowState(Qt::WindowNoState);
    frame->move(0, 0);
    frame->resize(QSize(1024, 768) - (frame->frameGeometry().size() - frame->size()));
    auto& quality = *static_cast<UctrlDataQuality*>(editor->Section(kDataQualityTab).Control());
    quality.cmbPass.Move(2500, 300, 2000, 315);  // past the right edge of famPass
    editor->SSTab1.SetTab(kDataQualityTab);
    QApplication::processEvents();
    const std::vector<audit::Violation> found = audit::Audit(editor->Outer(), QStringLiteral("Mainmeta"));
    ASSERT_EQ(found.size(), 1u) << audit::Describe(found).toStdString();
    EXPECT_EQ(found[0].kind, audit::Kind::OutsideParent);
    EXPECT_EQ(found[0].control, "cmbPass");
    EXPECT_EQ(found[0].other, "famPass");
}

TEST_F(MetaLayoutTest, TheWizardStartDialogIsLaidOutWhole)
{
    frmWizard& wizard = forms::Instance<frmWizard>();
    wizard.Show();
    QApplication::processEvents();
    const QStringList report = AuditEveryTab(wizard.Outer(), QStringLiteral("frmWizard"));
    EXPECT_TRUE(report.isEmpty()) << report.size() << " layout faults:\n" << report.join('\n').toStdString();
}

}  // namespace
