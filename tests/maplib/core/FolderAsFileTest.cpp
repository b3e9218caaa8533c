// The map readers given a folder where a file belongs: the folder opens as a stream but its first
// read fails; each reader refuses it as a file it cannot read, never with an exception.
#include "maplib/codecs/jpeg/JpegFile.h"
#include "maplib/core/CGeoOrrel.h"
#include "maplib/core/CGeoSimpleOrrel.h"
#include "maplib/core/CGeoXBlock.h"
#include "maplib/core/CGeoXLayerManager.h"
#include "maplib/formats/dxf/CDxf.h"
#include "tests/maplib/DiagnosticCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

TEST(FolderAsFile, EveryReaderRefusesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    struct Case {
        const char* reader;
        std::function<bool()> refused;
    };
    const Case cases[] = {
        {"CDxf::Load", [&] {
             DiagnosticCapture told;
             CDxf dxf;
             return dxf.Load(folder.c_str()) == 0 && told.records.size() == 1 && told.records[0].file == folder;
         }},
        {"CDxf::Read", [&] { CDxf dxf; return dxf.Read(folder.c_str()) == 0; }},
        {"CGeoSimpleOrrel::Load", [&] { CGeoSimpleOrrel map; return map.Load(folder) == 0 && !map.IsLoaded(); }},
        {"CGeoXLayerManager::Open", [&] { CGeoXLayerManager layers; return layers.Open(folder.c_str()) == 0; }},
        {"CGeoXBlock::Load", [&] { CGeoXBlock block; return block.Load(folder, 0) == 0 && !block.IsOpen(); }},
        {"CGeoOrrel::Open", [&] { CGeoOrrel map; return map.Open(folder, "") == 0; }},
        {"JpegFile::JpegFileToDIB", [&] {
             DiagnosticCapture told;
             return JpegFile::JpegFileToDIB(folder, 0).empty() && told.Texts() == std::vector<std::string>{"Can't open " + folder};
         }},
    };
    for (const Case& c : cases) {
        bool refused = false;
        EXPECT_NO_THROW(refused = c.refused()) << c.reader;
        EXPECT_TRUE(refused) << c.reader;
    }
}

}  // namespace
