// Not a test that runs by itself: it writes the program tests' site (CB001's tests stored as the pages keep
// them, with their pictures) into the folder BORVANE_WALK_SITE names, for a walk of the program by hand:
//   BORVANE_WALK_SITE=/tmp/walk/home/ObrikWork/Site build/tests/app_program_tests \
//       --gtest_also_run_disabled_tests --gtest_filter='WalkSite.*'
#include "tests/app/program/StoredTestsSite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

class WalkSite : public StoredTestsSite {};

TEST_F(WalkSite, DISABLED_WriteTheSiteForAWalk)
{
    const QString target = QString::fromLocal8Bit(qgetenv("BORVANE_WALK_SITE"));
    if (target.isEmpty())
        GTEST_SKIP() << "BORVANE_WALK_SITE names no folder";
    const QDir from(QFileInfo(site).absolutePath());
    ASSERT_TRUE(QDir().mkpath(target));
    for (QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString to = target + "/" + from.relativeFilePath(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(file, to)) << to.toStdString();
    }
    ASSERT_TRUE(QFile::copy(programDir + "/Sample.dtd", target + "/Sample.dtd") || QFile::exists(target + "/Sample.dtd"));
}

}  // namespace
