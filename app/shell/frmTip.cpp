/*
 * Shows one randomly chosen line of a text file, unless a saved setting keeps the window closed.
 * Open makes the form load; Form_Load reads the setting and either unloads the form again or seeds
 * the generator and calls LoadTips. LoadTips splits the file into lines and draws the first tip,
 * and the next button repeats only that draw. The generator is shared by the whole file and must
 * be seeded before the first draw.
 */
#include "app/shell/frmTip.h"

#include "app/foundation/SystemPaths.h"
#include "platform/fs/CappedFile.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <chrono>
#include <random>

// Section and key locate the stored choice; if either changes, saved choices are no longer found
// and the window opens by default.
const QString frmTip::kSection = QStringLiteral("Options");
const QString frmTip::kKey = QStringLiteral("시작 시 이 화면 표시");

namespace {

const QString kTipFile = QStringLiteral("TIPOFDAY.TXT");

std::mt19937& Generator()
{
    // A default-constructed mt19937 always yields the same sequence; Form_Load seeds it from the
    // clock so that openings differ.
    static std::mt19937 generator;
    return generator;
}

// The light bulb beside the heading.
QPixmap Bulb(int size)
{
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 20), 1.5));
    p.setBrush(QColor(255, 225, 90));
    p.drawEllipse(QRectF(size * 0.2, size * 0.08, size * 0.6, size * 0.6));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(size * 0.36, size * 0.68, size * 0.28, size * 0.2));
    return pix;
}

// The lines of a text: CR, LF and CR LF each end one; a last line without its end still counts.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            // Takes CR LF as one end: "a\r\n\r\nb" gives "a", "" and "b". Without the skip, each
            // LF would add an empty line of its own.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            line += c;
        }
    }
    // Text that ends with a line end adds no empty last line: "a\n" gives just "a".
    if (!line.isEmpty())
        lines << line;
    return lines;
}

}  // namespace

frmTip::frmTip() : Form(QStringLiteral("frmTip"))
{
    SetCaption(QStringLiteral("업그레이드 정보"));
    resize(forms::ToPixels(6195), forms::ToPixels(3870));
    Picture1.Move(120, 120, 5955, 2940);
    Picture1.setStyleSheet(QStringLiteral("background-color: white;"));
    Picture1.setAutoFillBackground(true);
    Label1.SetCaption(QStringLiteral("업그레이드 정보"));
    Label1.Move(900, 180, 4800, 420);
    QFont heading = Label1.font();
    heading.setBold(true);
    heading.setPixelSize(18);
    Label1.setFont(heading);
    lblTipText.Move(900, 720, 4900, 2100);
    lblTipText.setWordWrap(true);
    lblTipText.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkLoadTipsAtStartup.SetCaption(QStringLiteral("시작 시 표시(&S)"));
    chkLoadTipsAtStartup.Move(120, 3240, 2400, 315);
    cmdNextTip.SetCaption(QStringLiteral("다음 팁(&N)"));
    cmdNextTip.Move(3360, 3180, 1335, 375);
    cmdOK.SetCaption(QStringLiteral("확인"));
    cmdOK.Move(4800, 3180, 1275, 375);

    // Picture1 is the Qt parent and deletes the label, so no pointer to it is kept.
    auto* bulb = new QLabel(&Picture1);
    bulb->setPixmap(Bulb(forms::ToPixels(600)));
    bulb->setGeometry(forms::ToPixels(150), forms::ToPixels(150), forms::ToPixels(600), forms::ToPixels(600));

    cmdNextTip.Click = [this] { cmdNextTip_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    chkLoadTipsAtStartup.Click = [this] { chkLoadTipsAtStartup_Click(); };
}

QString frmTip::SettingAppName()
{
    // The setting follows the executable's name without its last suffix, so a renamed program
    // starts with the default again.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

bool frmTip::Open()
{
    frmTip& tip = forms::Instance<frmTip>();
    // Form_Load may already have unloaded the form while Instance was fetching it, so this test
    // decides whether to show it.
    if (!tip.IsLoaded())
        return false;
    tip.Show();
    return true;
}

void frmTip::Form_Load()
{
    // A value that is not a whole number counts as the default: show.
    bool ok = false;
    const int show = settings::GetSetting(SettingAppName(), kSection, kKey, QStringLiteral("1")).trimmed().toInt(&ok);
    // Only a value that reads as zero closes the window: "0" and " 0 " do, "2" does not.
    if (ok && show == 0) {
        forms::Unload(*this);
        return;
    }
    // Reaching this point means the window is wanted at startup, so the box starts ticked.
    chkLoadTipsAtStartup.SetValue(forms::vbChecked);
    Generator().seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    if (!LoadTips(ProgramFolder() + QLatin1Char('/') + kTipFile)) {
        lblTipText.SetCaption(kTipFile + QStringLiteral(" 파일을 찾지 못했습니까? ") + QStringLiteral("\r\n\r\n")
                              + kTipFile + QStringLiteral(" 파일을 [메모장]을 사용하여 한 줄에 한 팁씩 작성한 후 ")
                              + QStringLiteral("해당 응용 프로그램이 있는 디렉터리에 복사하십시오."));
    }
}

bool frmTip::LoadTips(const QString& sFile)
{
    if (sFile.isEmpty())
        return false;
    const QFileInfo info(sFile);
    // A hidden file is refused just like a missing one.
    if (!info.isFile() || info.isHidden())
        return false;
    const std::optional<QByteArray> bytes = fs::ReadCappedFile(sFile);
    if (!bytes)
        return false;
    tips_ = SplitLines(QString::fromUtf8(*bytes));
    // A file without lines still counts as loaded: the label stays as it is and the result is
    // true.
    ShowRandomTip();
    return true;
}

void frmTip::ShowRandomTip()
{
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
    // Maps r to an index from 1 up: with 5 tips, 0.5 gives 3.5, cut to 3, and 0.99 gives 5.95, cut
    // to 5. The draw ignores the previous tip, so the same one can come up twice running. With no
    // tips the index ends at 1.
    currentTip_ = static_cast<long>(r * tips_.size() + 1);
    if (currentTip_ > tips_.size())  // r just below 1 rounding up
        currentTip_ = std::max<long>(1, tips_.size());
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // The index is 1 even for an empty list, so this test is what prevents reading past its end.
    if (!tips_.isEmpty())
        lblTipText.SetCaption(tips_.at(currentTip_ - 1));
}

void frmTip::cmdNextTip_Click()
{
    ShowRandomTip();
}

void frmTip::cmdOK_Click()
{
    forms::Unload(*this);
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    // Saved at each click and not on closing, so the choice holds however the window is closed.
    settings::SaveSetting(SettingAppName(), kSection, kKey,
                          chkLoadTipsAtStartup.Value() == forms::vbChecked ? QStringLiteral("1") : QStringLiteral("0"));
}
