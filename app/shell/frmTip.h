#pragma once

#include "platform/forms/Forms.h"

#include <QString>
#include <QStringList>

// The upgrade information window ("업그레이드 정보"): one note at a time from "TIPOFDAY.TXT" in the
// program folder (one note a line, empty lines included), a button for another note chosen at random
// and a check box that, once cleared, keeps the window from opening again (per-user setting: the
// executable's name, section "Options", key "시작 시 이 화면 표시", "1" or "0"; absent counts as 1).
// Loaded anew at every opening and unloaded by "확인". The Help menu's "업그레이드" calls
// frmTip::Open().
class frmTip : public forms::Form {
public:
    frmTip();

    // Loads the window (which reads the setting and the notes) and shows it, unless the setting keeps it
    // closed. Returns whether it is shown.
    static bool Open();

    // Makes the file's lines the tip list and shows one at random. False for an empty name, a path
    // that is no ordinary file, or a file that cannot be read (the list stays as it was).
    bool LoadTips(const QString& sFile);
    // Shows the current tip; with no tips the label is left as it is.
    void DisplayCurrentTip();

    forms::PictureBox Picture1{*this, QStringLiteral("Picture1")};
    forms::Label Label1{*this, QStringLiteral("Label1"), Picture1};
    forms::Label lblTipText{*this, QStringLiteral("lblTipText"), Picture1};
    forms::CheckBox chkLoadTipsAtStartup{*this, QStringLiteral("chkLoadTipsAtStartup")};
    forms::CommandButton cmdNextTip{*this, QStringLiteral("cmdNextTip")};
    forms::CommandButton cmdOK{*this, QStringLiteral("cmdOK")};

    // The tip list of this opening (each opening reads the file afresh).
    const QStringList& Tips() const { return tips_; }
    // 1-based index of the shown tip.
    long CurrentTip() const { return currentTip_; }

    // The setting's place.
    static QString SettingAppName();
    static const QString kSection;
    static const QString kKey;

protected:
    void Form_Load() override;

private:
    void ShowRandomTip();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void chkLoadTipsAtStartup_Click();

    QStringList tips_;
    long currentTip_ = 1;
};
