// Downloads from a map file server: the two general downloads of any URL (into a file, into a
// caller's buffer) and the modeless progress dialog that they and the block download show.
// Everything runs on the calling (user-interface) thread.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

// Dialog template 207: a progress bar, the file name and, hidden, the cancel button, the elapsed
// time and the bytes copied.
class CDownloadProgressDlg : public QDialog {
public:
    static constexpr int IDD = 207;
    static constexpr int IDC_PROGRESS = 335;
    static constexpr int IDC_FILENAME = 202;
    static constexpr int IDC_CANCEL_DOWNLOAD = 1000;
    static constexpr int IDC_ELAPSED = 1001;
    static constexpr int IDC_BYTES = 217;

    explicit CDownloadProgressDlg(QWidget* parent = nullptr);
    ~CDownloadProgressDlg() override;

    // Shows the dialog modeless and paints it at once.
    void Create();
    void DestroyWindow();
    // Binds the controls to their members (done by the constructor).
    void DoDataExchange();

    QWidget* Control(int id) const;
    void SetFileName(const std::string& name);
    void SetRange(std::int64_t low, std::int64_t high);
    void SetPos(std::int64_t position);
    void Repaint();

    void SetProgressText(std::int64_t bytes);
    void StartTimer(int id);
    void StopTimer();
    void OnTimer(int id);
    void OnCancelDownload();

    QString m_strSecond;
    QString m_strMinute;
    std::int64_t m_nTotal = 0;
    int m_bCancel = 0;
    int m_nTimerID = 0;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    QProgressBar* m_ctrlProgress = nullptr;
    QLabel* m_ctrlFileName = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QLabel* m_ctrlElapsed = nullptr;
    QLabel* m_ctrlBytes = nullptr;
    int m_nQtTimer = 0;
    double m_dRangeScale = 1.0;  // the bar holds int ranges; larger ones are scaled down
};

class CDownLoadInternetFile {
public:
    CDownLoadInternetFile() = default;
    virtual ~CDownLoadInternetFile() = default;
    CDownLoadInternetFile(const CDownLoadInternetFile&) = default;
    CDownLoadInternetFile& operator=(const CDownLoadInternetFile&) = default;

    static constexpr std::int64_t MaxFileBytes = std::int64_t{1} << 31;  // 2 GiB

    // Downloads url into *target (empty: asks for a path when askForPath, else the temporary folder
    // and the URL's last name). 1 and the path written in *target, or 0: a status other than 200
    // says "File Not Found(Url Missing)." and empties *target; a cancel leaves the target as it was.
    static int DownLoadFile(std::string url, std::string* target, int showProgress, int askForPath);
    // Downloads url into buffer (size bytes); the number of bytes stored, 0 on any failure.
    static long DownLoadFile(std::string url, std::uint8_t* buffer, int size, int showProgress);
};
