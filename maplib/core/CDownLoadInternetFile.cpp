#include "maplib/core/CDownLoadInternetFile.h"

#include "platform/forms/Interaction.h"
#include "platform/inet/Http.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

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
        return {x * baseX / 4, y * baseY / 8, width * baseX / 4, height * baseY / 8};
    }
    int baseX = 8;
    int baseY = 16;
};

QString TwoDigits(int value) { return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value); }

}  // namespace

// ---- the progress dialog

CDownloadProgressDlg::CDownloadProgressDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    QFont font(QStringLiteral("굴림체"));
    font.setPointSize(10);
    setFont(font);
    const DialogUnits units(font);
    setFixedSize(units.Rect(0, 0, 227, 60).size());

    m_ctrlProgress = new QProgressBar(this);
    m_ctrlProgress->setGeometry(units.Rect(7, 39, 213, 14));
    m_ctrlProgress->setTextVisible(false);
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
    m_ctrlBytes->setText(QStringLiteral("(%1MB 중 %2MB 복사)").arg(QString::number(total, 'f', 1), QString::number(done, 'f', 1)));
    m_ctrlBytes->repaint();
}

void CDownloadProgressDlg::StartTimer(int id)
{
    StopTimer();
    m_nTimerID = id;
    m_nQtTimer = startTimer(1000);
}

void CDownloadProgressDlg::StopTimer()
{
    if (m_nQtTimer != 0)
        killTimer(m_nQtTimer);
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
    if (seconds >= 60) {
        seconds = 0;
        ++minutes;
    }
    m_strSecond = TwoDigits(seconds);
    m_strMinute = TwoDigits(minutes);
    m_ctrlElapsed->setText(m_strMinute + QLatin1Char(':') + m_strSecond);
    m_ctrlElapsed->repaint();
}

void CDownloadProgressDlg::OnCancelDownload()
{
    try {
        if (forms::MsgBox(QStringLiteral("취소하시겠습니까?"), forms::vbYesNo, QStringLiteral("다운로드")) == forms::vbYes)
            m_bCancel = 1;
    } catch (const std::exception&) {
        // A failed question leaves the download running.
    }
}

// ---- the general downloads

namespace {

constexpr int ProgressTimer = 72;
constexpr std::int64_t UnknownTotal = 99999999;

void NotFound() { forms::MsgBox(QStringLiteral("File Not Found(Url Missing).")); }

// The progress steps after one chunk when the dialog is shown.
void ShowChunk(CDownloadProgressDlg* dialog, bool& first, std::int64_t bytes, const inet::Reply& reply)
{
    if (!dialog)
        return;
    if (first) {
        first = false;
        dialog->m_nTotal = reply.contentLength >= 0 ? reply.contentLength : bytes;
        dialog->SetRange(0, dialog->m_nTotal);
    }
    dialog->SetProgressText(bytes);
    dialog->SetPos(bytes);
    dialog->Control(CDownloadProgressDlg::IDC_PROGRESS)->repaint();
}

std::unique_ptr<CDownloadProgressDlg> OpenDialog()
{
    auto dialog = std::make_unique<CDownloadProgressDlg>();
    dialog->Create();
    dialog->m_bCancel = 0;
    dialog->SetRange(0, UnknownTotal);
    dialog->StartTimer(ProgressTimer);
    return dialog;
}

void CloseDialog(CDownloadProgressDlg* dialog)
{
    if (!dialog)
        return;
    dialog->StopTimer();
    dialog->SetPos(dialog->m_nTotal > 0 ? dialog->m_nTotal : UnknownTotal);
    dialog->Repaint();
}

// The last name of a URL path (after its last '/').
std::string LastName(const std::string& url)
{
    const std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// A file created beside target under a name of its own; removed unless released.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        std::string pattern = (target.parent_path() / ".Vantor-XXXXXX.tmz").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0)
            return;
        file_ = fdopen(fd, "wb");
        if (!file_) {
            close(fd);
            unlink(name.data());
            return;
        }
        path_ = name.data();
    }
    ~TemporaryFile()
    {
        Close();
        if (!path_.empty()) {
            std::error_code error;
            std::filesystem::remove(path_, error);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    bool Write(const char* data, std::size_t size) { return std::fwrite(data, 1, size, file_) == size; }
    bool Close()
    {
        if (!file_)
            return true;
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok;
    }
    // Gives the file the target's name (replacing a file there in one step).
    bool RenameTo(const std::filesystem::path& target)
    {
        std::error_code error;
        std::filesystem::rename(path_, target, error);
        if (error)
            return false;
        path_.clear();
        return true;
    }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace

int CDownLoadInternetFile::DownLoadFile(std::string url, std::string* target, int showProgress, int askForPath)
{
    namespace fs = std::filesystem;
    if (!target)
        return 0;
    std::error_code error;
    const fs::path temporaryFolder = fs::temp_directory_path(error);
    std::string path = *target;
    if (path.empty() && askForPath != 0) {
        forms::FileDialogRequest request;
        const forms::FileDialogResult chosen = forms::ui().ShowSave(request);
        if (chosen.cancelled || chosen.fileName.isEmpty())
            return 0;
        path = chosen.fileName.toStdString();
    }
    if (path.empty()) {
        const std::string name = LastName(url);
        if (name.empty() || name == "." || name == ".." || error)
            return 0;
        path = (temporaryFolder / name).string();
    }
    if (!inet::IsHttpUrl(url))
        return 0;

    TemporaryFile temporary{fs::path(path)};
    if (!temporary.IsOpen())
        return 0;
    std::unique_ptr<CDownloadProgressDlg> dialog;
    bool first = true;
    bool written = true;
    bool badStatus = false;
    inet::Request request{url, QCoreApplication::applicationName().toStdString()};
    request.maxBytes = MaxFileBytes;
    const inet::Reply reply = inet::Get(request, [&](const char* data, std::size_t size, const inet::Reply& progress) {
        if (progress.status != 200) {
            badStatus = true;
            return false;
        }
        if (showProgress != 0 && !dialog)
            dialog = OpenDialog();
        if (!temporary.Write(data, size)) {
            written = false;
            return false;
        }
        ShowChunk(dialog.get(), first, progress.bytes, progress);
        if (dialog) {
            QCoreApplication::processEvents();
            if (dialog->m_bCancel != 0)
                return false;
        }
        return true;
    });
    CloseDialog(dialog.get());
    const bool closed = temporary.Close();
    const bool cancelled = dialog && dialog->m_bCancel != 0;
    if (dialog)
        dialog->DestroyWindow();
    if (badStatus || (reply.status != 0 && reply.status != 200)) {
        NotFound();
        target->clear();
        return 0;
    }
    if (cancelled || !reply.Ok() || !written || !closed)
        return 0;
    if (!temporary.RenameTo(fs::path(path)))
        return 0;
    *target = path;
    return 1;
}

long CDownLoadInternetFile::DownLoadFile(std::string url, std::uint8_t* buffer, int size, int showProgress)
{
    if (!buffer || size < 0 || !inet::IsHttpUrl(url))
        return 0;
    std::vector<std::uint8_t> work(static_cast<std::size_t>(size));
    std::unique_ptr<CDownloadProgressDlg> dialog;
    bool first = true;
    bool badStatus = false;
    std::int64_t stored = 0;
    inet::Request request{url, QCoreApplication::applicationName().toStdString()};
    request.maxBytes = size;
    const inet::Reply reply = inet::Get(request, [&](const char* data, std::size_t count, const inet::Reply& progress) {
        if (progress.status != 200) {
            badStatus = true;
            return false;
        }
        if (showProgress != 0 && !dialog)
            dialog = OpenDialog();
        if (stored + static_cast<std::int64_t>(count) > size)
            return false;
        std::memcpy(work.data() + stored, data, count);
        stored += static_cast<std::int64_t>(count);
        ShowChunk(dialog.get(), first, stored, progress);
        QCoreApplication::processEvents();
        return !(dialog && dialog->m_bCancel != 0);
    });
    CloseDialog(dialog.get());
    const bool cancelled = dialog && dialog->m_bCancel != 0;
    if (dialog)
        dialog->DestroyWindow();
    if (badStatus || (reply.status != 0 && reply.status != 200)) {
        NotFound();
        return 0;
    }
    if (cancelled || !reply.Ok())
        return 0;
    std::memcpy(buffer, work.data(), static_cast<std::size_t>(stored));
    return static_cast<long>(stored);
}
