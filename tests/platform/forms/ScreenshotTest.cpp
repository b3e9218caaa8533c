// A picture of the test form, to look at how the controls and their Korean texts render.
//
// Produce it with:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/forms_test --gtest_filter='Screenshot.*'
// which writes /tmp/shots/forms_test_form.png (the folder is created when missing). Either way the test
// checks that every control is drawn inside the picture where it stands, with something on it (a
// control left blank, off the form or painted over shows as one plain colour there).
#include "TestForm.h"

#include <QDir>
#include <QPixmap>
#include <QTest>

using namespace forms;

class Screenshot : public FormsTest {};

TEST_F(Screenshot, TestFormWithKoreanTexts)
{
    frmTest& f = Instance<frmTest>();
    f.Move(0, 0, 9000, 7500);
    f.txtSdate.SetText(QStringLiteral("2007-05-16"));
    f.cmbType.SetListIndex(0);
    f.lbxCodes.AddItem(QStringLiteral("자갈"));
    f.lbxCodes.AddItem(QStringLiteral("모래"));
    f.chkLab.SetValue(vbChecked);
    f.optTM.SetValue(true);
    f.txtNum(0).SetText(QStringLiteral("3"));
    f.StatusBar.Panels(1).SetText(QStringLiteral("X: 203512.35  Y: 451020.10"));

    TreeView tree(f, QStringLiteral("TreeView"));
    tree.Move(120, 5500, 4000, 1500);
    tree.Nodes.Add(QString(), tvwLast, QStringLiteral("projectName"), QStringLiteral("P0142.mdb")).SetExpanded(true);
    tree.Nodes.Add(QStringLiteral("projectName"), tvwChild, QStringLiteral("Project"), QStringLiteral("프로젝트 정보"));
    Node hole = tree.Nodes.Add(QStringLiteral("projectName"), tvwChild, QStringLiteral("Hole"), QStringLiteral("시추공 정보"));
    tree.Nodes.Add(hole, tvwChild, QStringLiteral("CB001Hole"), QStringLiteral("CB001 (시추공-1)")).SetBackColor(vbRed);
    hole.SetExpanded(true);

    ListView list(f, QStringLiteral("lstvwFormat"));
    list.Move(4400, 5500, 4300, 1500);
    list.ColumnHeaders.Add(-1, QString(), QStringLiteral("포맷"), 1800);
    list.ColumnHeaders.Add(-1, QString(), QStringLiteral("버전"), 1800);
    list.SetView(lvwReport);
    list.ListItems.Add(-1, QString(), QStringLiteral("엑셀")).SetSubItems(1, QStringLiteral("2003"));

    ShowActive(f);
    const QPixmap shot = f.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), ToPixels(f.ScaleWidth()));
    const QImage image = shot.toImage();
    const auto inked = [&](QWidget& control) {
        const QRect at(control.mapTo(&f, QPoint(0, 0)), control.size());
        if (!image.rect().contains(at))
            return false;
        const QRgb first = image.pixel(at.topLeft() * image.devicePixelRatio());
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                if (image.pixel(QPoint(x, y) * image.devicePixelRatio()) != first)
                    return true;
        return false;
    };
    for (QWidget* control : std::initializer_list<QWidget*>{&f.txtSdate, &f.cmbType, &f.lbxCodes, &f.chkLab, &f.optTM,
                                                            &f.txtNum(0), &f.StatusBar, &tree, &list})
        EXPECT_TRUE(inked(*control)) << control->objectName().toStdString();

    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/forms_test_form.png")));
    }
}
