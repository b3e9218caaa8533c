// The download progress dialog (template 207) and the view the loaders drive through it.
#include "maplib/ui/CDownloadProgressDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

// The cast is unchecked, so id must belong to a label; the progress bar's id would not do.
QString TextOf(const CDownloadProgressDlg& dialog, int id) { return static_cast<QLabel*>(dialog.Control(id))->text(); }

TEST(DownloadProgressDlg, TemplateTexts)
{
    CDownloadProgressDlg dialog;
    dialog.Create();
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_FILENAME), "AAA.XIB");
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "00:00 ");
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_BYTES), "( 0 MB 중 0 MB 복사)");
    EXPECT_TRUE(dialog.Control(CDownloadProgressDlg::IDC_PROGRESS)->isVisible());
    EXPECT_TRUE(dialog.Control(CDownloadProgressDlg::IDC_FILENAME)->isVisible());
    // Hidden controls still hold their template text, which is why the elapsed time and byte count
    // could be read above.
    for (const int hidden : {CDownloadProgressDlg::IDC_CANCEL_DOWNLOAD, CDownloadProgressDlg::IDC_ELAPSED, CDownloadProgressDlg::IDC_BYTES})
        EXPECT_FALSE(dialog.Control(hidden)->isVisible()) << hidden;
    EXPECT_EQ(dialog.m_bCancel, 0);
    dialog.DestroyWindow();
}

TEST(DownloadProgressDlg, BytesCopiedInMegabytes)
{
    CDownloadProgressDlg dialog;
    // The total has to be set first, because the text is built from it and the bytes passed in:
    // 3145728 and 1572864 bytes, divided by 1048576, give 3.0 and 1.5.
    dialog.m_nTotal = 3 * 1048576;
    dialog.SetProgressText(3 * 1048576 / 2);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_BYTES), "(3.0MB 중 1.5MB 복사)");
}

TEST(DownloadProgressDlg, ElapsedTimeTicks)
{
    CDownloadProgressDlg dialog;
    dialog.StartTimer(72);
    // Ticks are delivered by hand, so the test need not wait for real seconds.
    dialog.OnTimer(72);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "00:01");
    dialog.OnTimer(5);  // another timer: no tick
    // 74 more ticks after the first make 75 seconds, shown as 01:15; the tick of timer 5 added
    // nothing.
    for (int tick = 1; tick < 75; ++tick)
        dialog.OnTimer(72);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "01:15");
    dialog.StopTimer();
}

// Installed, the dialog is the view every loader opens: shown at once, its bar following the bytes,
// its cancel answered by Poll, and gone when the loader lets it go.
TEST(DownloadProgressDlg, IsTheViewTheLoadersOpenOnceInstalled)
{
    // The installed views are shared by the whole process, so the old ones are kept and put back
    // at the end. With empty views, opening gives null.
    const DownloadProgressViews previous = SetDownloadProgressViews({});
    EXPECT_EQ(OpenDownloadProgressView(), nullptr);
    InstallDownloadProgressDialog();
    std::unique_ptr<DownloadProgressView> view = OpenDownloadProgressView();
    auto* dialog = dynamic_cast<CDownloadProgressDlg*>(view.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    view->SetFileName("B1.XIB");
    view->SetTotal(3 * 1048576);
    view->SetBytes(3 * 1048576 / 2);
    EXPECT_EQ(TextOf(*dialog, CDownloadProgressDlg::IDC_FILENAME), "B1.XIB");
    EXPECT_EQ(TextOf(*dialog, CDownloadProgressDlg::IDC_BYTES), "(3.0MB 중 1.5MB 복사)");
    const auto* bar = static_cast<QProgressBar*>(dialog->Control(CDownloadProgressDlg::IDC_PROGRESS));
    // Compares by ratio, so the bar may use any scale: half the bytes means half its range.
    EXPECT_EQ(bar->value() * 2, bar->maximum());
    EXPECT_TRUE(view->Poll());
    // Stands for a press of cancel; the loader learns of it from the next Poll, which turns false.
    dialog->m_bCancel = 1;
    EXPECT_FALSE(view->Poll());
    // A QPointer becomes null when its object is destroyed, so this tells a deleted dialog from
    // one merely hidden.
    QPointer<QDialog> kept(dialog);
    view.reset();
    EXPECT_TRUE(kept.isNull());
    SetDownloadProgressViews(previous);
}

}  // namespace
