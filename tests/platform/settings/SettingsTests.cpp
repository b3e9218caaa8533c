/*
 * Checks that a saved setting is found only under its own application, section and key, and that
 * the default comes back once it is deleted.
 */
#include "platform/settings/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Settings, SavedValuesComeBackPerApplicationAndSection)
{
    QTemporaryDir dir;
    settings::SetSettingsFolder(dir.path());
    const QString key = "시작 시 이 화면 표시";
    EXPECT_EQ(settings::GetSetting("BorvaneEditer", "Options", key, "1"), "1");
    settings::SaveSetting("BorvaneEditer", "Options", key, "0");
    EXPECT_EQ(settings::GetSetting("BorvaneEditer", "Options", key, "1"), "0");
    EXPECT_EQ(settings::GetSetting("Other", "Options", key, "1"), "1");
    EXPECT_EQ(settings::GetSetting("BorvaneEditer", "Other", key), "");
    settings::DeleteSetting("BorvaneEditer", "Options", key);
    EXPECT_EQ(settings::GetSetting("BorvaneEditer", "Options", key, "1"), "1");
    // The folder setting outlives this test, while dir is deleted at its end.
    settings::SetSettingsFolder(QString());
}
