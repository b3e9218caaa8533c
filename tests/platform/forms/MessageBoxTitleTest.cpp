// The real message box shows its title whole, however short its message.
#include "platform/forms/Interaction.h"
#include "tests/support/LayoutAudit.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct TitleCase {
    const char* name;
    const char* prompt;
    const char* title;
    int style;
};

class MessageBoxTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MessageBoxTitle, IsNotCutByTheTitleBar)
{
    // Answers the box with Enter; otherwise MsgBox would wait for a user.
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter, 60);
    std::vector<layout_audit::Violation> found;
    bool seen = false;
    QTimer look;
    look.setInterval(5);
    // MsgBox does not return while the box is open, so the box is looked at from a timer started
    // beforehand. Ticks before the box is visible do nothing, and seen keeps later ones from
    // looking again.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen || !box || !box->isVisible())
            return;
        seen = true;
        // Only a cut title matters here; other findings on the box are left out.
        for (const auto& v : layout_audit::Audit(*box, QStringLiteral("MsgBox")))
            if (v.kind == layout_audit::Kind::TitleCut)
                found.push_back(v);
    });
    look.start();
    forms::MsgBox(QString::fromUtf8(GetParam().prompt), GetParam().style, QString::fromUtf8(GetParam().title));
    // Without this, a box never caught open would leave found empty and the test would pass.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxTitle,
    ::testing::Values(TitleCase{"ProgramName", "저장되었습니다.", "BorvaneEditer", forms::vbOKOnly},
                      TitleCase{"OneWord", "확인", "BorvaneEditer", forms::vbOKOnly},
                      TitleCase{"LongTitle", "삭제?", "Borvane 입력시스템 - 시추공 삭제 확인", forms::vbYesNo | forms::vbQuestion},
                      TitleCase{"ShortTitle", "숫자를 입력하세요", "정보", forms::vbInformation}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

}  // namespace
