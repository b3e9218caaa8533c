// The modeless progress dialog of the map file downloads (dialog template 207), the view the
// loaders drive while a file comes down. The map control installs it as the host's download view.
#pragma once

#include "maplib/core/DownloadProgressView.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

// Dialog template 207: a progress bar, the file name and, hidden, the cancel button, the elapsed
// time and the bytes copied.
class CDownloadProgressDlg : public QDialog, public DownloadProgressView {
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
    void SetRange(std::int64_t low, std::int64_t high);
    void SetPos(std::int64_t position);
    void Repaint();

    void SetProgressText(std::int64_t bytes);
    void StartTimer(int id);
    void StopTimer();
    void OnTimer(int id);
    void OnCancelDownload();

    // The view the loaders drive: the bar's range and position with the bytes copied; Poll pumps
    // the events, paints and answers the cancel button.
    void SetFileName(const std::string& name) override;
    void SetTotal(std::int64_t total) override;
    void SetBytes(std::int64_t bytes) override;
    bool Poll() override;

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


// Makes the loaders show this dialog (opened, its elapsed-time timer running, the bar at an unknown
// total) whenever they download.
void InstallDownloadProgressDialog();
