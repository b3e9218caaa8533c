// The coordinate area of the borehole page: the system list, the form options and the hand-over
// between the shown boxes and the reference position (Bessel TM127 metres in the main window).
//
// Only the central origin ("중부원점" in grid metres) is the reference system itself; the conversion
// into and out of the other systems is not part of this build yet: under them the boxes show nothing
// and nothing is taken from them.
#include "app/entry/frmHole.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/shell/MainInfo.h"

namespace {

bool IsBessel(const QString& system)
{
    return system == QStringLiteral("동해원점") || system == QStringLiteral("동부원점") ||
           system == QStringLiteral("중부원점") || system == QStringLiteral("서부원점");
}

bool IsDatum(const QString& system) { return system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80"); }

}  // namespace

void frmHole::CoordinateChange() { cbCoordinate_Click(); }

void frmHole::optCoord_Click(int)
{
    bInOptionClick = true;
    cbCoordinate_Click();
    bInOptionClick = false;
}

void frmHole::cbCoordinate_Click()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> cbCoordinate_Click "), [this] {
        const QString system = cbCoordinate.Text();
        auto setOption = [this](int i, bool enabled, bool selected) {
            optCoord(i).SetEnabled(enabled);
            optCoord(i).SetValue(selected);
        };
        if (IsBessel(system)) {
            frmNTM.SetVisible(false);
            frmTM.SetVisible(true);
            setOption(0, false, false);
            setOption(1, true, true);
            setOption(2, false, false);
            setOption(3, false, false);
        } else if (IsDatum(system)) {
            if (bInOptionClick) {
                if (!bInDropDown) {
                    const bool degrees = optCoord(0).Value();
                    frmNTM.SetVisible(degrees);
                    frmTM.SetVisible(!degrees);
                }
            } else if (!bInDropDown) {
                frmNTM.SetVisible(true);
                frmTM.SetVisible(false);
                const bool wgs = system == QStringLiteral("WGS84");
                setOption(0, true, true);
                setOption(1, !wgs, false);
                setOption(2, wgs, false);
                setOption(3, !wgs, false);
            }
        }
        ConvertCoordinate();
    });
}

void frmHole::ConvertCoordinate()
{
    MainInfo& main = forms::Instance<MainInfo>();
    const bool reference = cbCoordinate.Text() == QStringLiteral("중부원점") && optCoord(1).Value();
    if (bInDropDown) {
        if (reference && vb::IsNumeric(txtX.Text()) && vb::IsNumeric(txtY.Text())) {
            main.MidCurPosX = vb::Trim(txtX.Text());
            main.MidCurPosY = vb::Trim(txtY.Text());
        }
        return;
    }
    if (reference) {
        txtX.SetText(main.MidCurPosX);
        txtY.SetText(main.MidCurPosY);
        return;
    }
    for (forms::TextBox* box : {&txtX, &txtY, &txtlongitue, &txtlongitue1, &txtlongitue2, &txtlatitude, &txtlatitude1,
                                &txtlatitude2})
        box->SetText(QString());
}

bool frmHole::TakeShownPosition()
{
    bInDropDown = true;
    cbCoordinate_Click();
    bInDropDown = false;
    const MainInfo& main = forms::Instance<MainInfo>();
    return !vb::Trim(main.MidCurPosX).isEmpty() && !vb::Trim(main.MidCurPosY).isEmpty();
}

bool frmHole::CheckDegreeBoxes(forms::TextBox& degrees, forms::TextBox& minutes, forms::TextBox& seconds,
                               const QString& message, const QString& tag)
{
    bool passed = false;
    HandledErrLog(ErrLog::Form, tag, [&] {
        const forms::TextBox* boxes[] = {&degrees, &minutes, &seconds};
        for (const forms::TextBox* box : boxes)
            if (vb::Trim(box->Text()).isEmpty()) {
                passed = true;
                return;
            }
        for (const forms::TextBox* box : boxes) {
            if (!vb::IsNumeric(box->Text())) {
                Inform(message);
                degrees.SetFocus();
                return;
            }
        }
        passed = true;
    });
    return passed;
}

bool frmHole::Check_txtlongitue()
{
    return CheckDegreeBoxes(txtlongitue, txtlongitue1, txtlongitue2, QStringLiteral("경도좌표를 숫자로 입력하세요"),
                            QStringLiteral(" [Err]Hole-> Check_txtlongitue "));
}

bool frmHole::Check_txtlatitude()
{
    return CheckDegreeBoxes(txtlatitude, txtlatitude1, txtlatitude2, QStringLiteral("위도좌표를 숫자로 입력하세요"),
                            QStringLiteral(" [Err]Hole-> Check_txtlatitude "));
}
