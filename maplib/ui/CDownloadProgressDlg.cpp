/*
 * Shows the progress of a download in a frameless, modeless dialog that the loader drives from its
 * own loop. The loader gives a file name and a total, then reports bytes and calls Poll, which
 * lets pending events run and returns whether to go on. The total sets the scale that later
 * positions are multiplied by, so it has to come before the bytes it belongs to. A one-second Qt
 * timer counts the elapsed time, and a cancel flag set in an event handler is what ends the loop
 * through Poll. The installer at the end hands the loaders a factory that makes a fresh dialog for
 * each view.
 */
#include "maplib/ui/CDownloadProgressDlg.h"

#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

namespace {

// Dialog units of template 207 in pixels of its font ("굴림체", 10 points).
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        baseX = metrics.averageCharWidth();
        baseY = metrics.height();
    }
    QRect Rect(int x, int y, int width, int height) const
    {
        // Multiplies before dividing so that the integer division loses less than a pixel: with
        // baseX 8 and baseY 16, units (7, 39, 213, 14) become pixels (14, 78, 426, 28).
        return {x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8};
    }
    int baseX = 8;
    int baseY = 16;
};

QString TwoDigits(int value) { return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value); }

}  // namespace


CDownloadProgressDlg::CDownloadProgressDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    QFont font(QStringLiteral("굴림체"));
    font.setPointSize(10);
    setFont(font);
    // The units are measured from the same font the dialog was just given, so a change of font or
    // size moves and resizes the whole layout with it.
    const DialogUnits units(font);
    setFixedSize(units.Rect(0, 0, 227, 60).size());

    m_ctrlProgress = new QProgressBar(this);
    m_ctrlProgress->setGeometry(units.Rect(7, 39, 213, 14));
    m_ctrlProgress->setTextVisible(false);
    // The id as object name is what ui::GetDlgItem searches for; Control finds the same widgets
    // through the members.
    m_ctrlProgress->setObjectName(QString::number(IDC_PROGRESS));

    auto* caption = new QLabel(QStringLiteral("서버로부터 지도를 다운로드 중입니다."), this);
    caption->setGeometry(units.Rect(7, 9, 173, 8));

    m_ctrlFileName = new QLabel(QStringLiteral("AAA.XIB"), this);
    m_ctrlFileName->setGeometry(units.Rect(10, 24, 206, 8));
    m_ctrlFileName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ctrlFileName->setObjectName(QString::number(IDC_FILENAME));

    m_btnCancel = new QPushButton(QStringLiteral("전송취소"), this);
    m_btnCancel->setGeometry(units.Rect(176, 22, 44, 14));
    m_btnCancel->setObjectName(QString::number(IDC_CANCEL_DOWNLOAD));
    m_btnCancel->hide();
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancelDownload(); });

    auto* elapsedCaption = new QLabel(QStringLiteral("진행시간:"), this);
    elapsedCaption->setGeometry(units.Rect(13, 20, 37, 8));
    elapsedCaption->hide();

    m_ctrlElapsed = new QLabel(QStringLiteral("00:00 "), this);
    m_ctrlElapsed->setGeometry(units.Rect(50, 20, 25, 8));
    m_ctrlElapsed->setObjectName(QString::number(IDC_ELAPSED));
    m_ctrlElapsed->hide();

    m_ctrlBytes = new QLabel(QStringLiteral("( 0 MB 중 0 MB 복사)"), this);
    m_ctrlBytes->setGeometry(units.Rect(75, 20, 101, 8));
    m_ctrlBytes->setObjectName(QString::number(IDC_BYTES));
    m_ctrlBytes->hide();

    DoDataExchange();
}

CDownloadProgressDlg::~CDownloadProgressDlg() { StopTimer(); }

void CDownloadProgressDlg::DoDataExchange()
{
    // The controls are members from construction on; nothing is exchanged besides them.
}

void CDownloadProgressDlg::Create()
{
    setModal(false);
    show();
    Repaint();
    m_bCancel = 0;
}

// Hides the dialog and stops its clock but deletes nothing: the controls stay valid, as children
// of the dialog, until it is destroyed.
void CDownloadProgressDlg::DestroyWindow()
{
    StopTimer();
    hide();
}

QWidget* CDownloadProgressDlg::Control(int id) const
{
    switch (id) {
    case IDC_PROGRESS:
        return m_ctrlProgress;
    case IDC_FILENAME:
        return m_ctrlFileName;
    case IDC_CANCEL_DOWNLOAD:
        return m_btnCancel;
    case IDC_ELAPSED:
        return m_ctrlElapsed;
    case IDC_BYTES:
        return m_ctrlBytes;
    default:
        return nullptr;
    }
}

void CDownloadProgressDlg::SetFileName(const std::string& name)
{
    m_ctrlFileName->setText(QString::fromStdString(name));
}

void CDownloadProgressDlg::SetRange(std::int64_t low, std::int64_t high)
{
    constexpr std::int64_t limit = 0x7FFFFFFF;
    // A bar holds int values, so a high end above 0x7FFFFFFF is scaled to fit: 4294967294 gives
    // the factor 0.5 and a bar that ends at 2147483647. SetPos applies the same factor, which
    // keeps the proportion right.
    m_dRangeScale = high > limit ? static_cast<double>(limit) / static_cast<double>(high) : 1.0;
    m_ctrlProgress->setRange(static_cast<int>(static_cast<double>(low) * m_dRangeScale),
                             static_cast<int>(static_cast<double>(high) * m_dRangeScale));
}

void CDownloadProgressDlg::SetPos(std::int64_t position)
{
    m_ctrlProgress->setValue(static_cast<int>(static_cast<double>(position) * m_dRangeScale));
}

void CDownloadProgressDlg::Repaint()
{
    if (isVisible())
        repaint();
}

void CDownloadProgressDlg::SetProgressText(std::int64_t bytes)
{
    const double total = static_cast<double>(m_nTotal) / 1048576;
    const double done = static_cast<double>(bytes) / 1048576;
    // Both numbers are divided by 1048576 and shown with one decimal: 1572864 bytes of a total of
    // 10485760 read as 1.5 and 10.0.
    m_ctrlBytes->setText(QStringLiteral("(%1MB 중 %2MB 복사)").arg(QString::number(total, 'f', 1), QString::number(done, 'f', 1)));
    m_ctrlBytes->repaint();
}

void CDownloadProgressDlg::StartTimer(int id)
{
    // Stops a running timer first, so that a second start can't leave two timers ticking.
    // m_nTimerID keeps the caller's number for OnTimer, m_nQtTimer the one Qt returned, which
    // killTimer and timerEvent need.
    StopTimer();
    m_nTimerID = id;
    m_nQtTimer = startTimer(1000);
}

void CDownloadProgressDlg::StopTimer()
{
    if (m_nQtTimer != 0)
        killTimer(m_nQtTimer);
    // Zero marks that no timer runs, which makes repeated calls harmless: DestroyWindow and the
    // destructor both come here.
    m_nQtTimer = 0;
}

void CDownloadProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nQtTimer)
        OnTimer(m_nTimerID);
}

void CDownloadProgressDlg::OnTimer(int id)
{
    if (id != m_nTimerID)
        return;
    int seconds = m_strSecond.toInt() + 1;
    int minutes = m_strMinute.toInt();
    // Carries into the minutes: after 00:59 the seconds reach 60, so the text becomes 01:00. There
    // is no hour field; the minutes go on past 59.
    if (seconds >= 60) {
        seconds = 0;
        ++minutes;
    }
    m_strSecond = TwoDigits(seconds);
    m_strMinute = TwoDigits(minutes);
    m_ctrlElapsed->setText(m_strMinute + QLatin1Char(':') + m_strSecond);
    m_ctrlElapsed->repaint();
}

// Only sets the flag after a yes; the download itself stops when the loader next sees Poll return
// false.
void CDownloadProgressDlg::OnCancelDownload()
{
    try {
        if (forms::MsgBox(QStringLiteral("취소하시겠습니까?"), forms::vbYesNo, QStringLiteral("다운로드")) == forms::vbYes)
            m_bCancel = 1;
    } catch (const std::exception&) {
        // A failed question leaves the download running.
    }
}

void CDownloadProgressDlg::SetTotal(std::int64_t total)
{
    m_nTotal = total;
    SetRange(0, total);
}

void CDownloadProgressDlg::SetBytes(std::int64_t bytes)
{
    SetProgressText(bytes);
    SetPos(bytes);
    // Paints at once, as the loader may not return to the event loop between two reports.
    m_ctrlProgress->repaint();
}

bool CDownloadProgressDlg::Poll()
{
    // Events run before the flag is read, so a cancel confirmed during this call is already in its
    // answer. Timer ticks are delivered here too while the loader holds the thread.
    forms::DoEvents();
    Repaint();
    return m_bCancel == 0;
}

namespace {

constexpr int ProgressTimer = 72;
constexpr std::int64_t UnknownTotal = 99999999;

// The dialog as a view: it goes away (hidden, its timer stopped) when the loader lets it go.
struct DialogView final : CDownloadProgressDlg {
    // Takes the dialog off the screen while the derived object still exists; the base destructor's
    // own StopTimer then finds nothing to stop.
    ~DialogView() override { DestroyWindow(); }
};

}  // namespace

void InstallDownloadProgressDialog()
{
    SetDownloadProgressViews([]() -> std::unique_ptr<DownloadProgressView> {
        auto dialog = std::make_unique<DialogView>();
        dialog->Create();
        // Gives the bar a provisional range until SetTotal replaces it with the real one.
        dialog->SetRange(0, UnknownTotal);
        dialog->StartTimer(ProgressTimer);
        return dialog;
    });
}
