// Files a whole-file reader must refuse at once, made in a folder: one a byte past the cap (sparse: no
// disk taken), a FIFO (an ordinary open waits for a writer), the endless device /dev/zero and a folder.
// Each comes with the reason the capped readers give for it.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

struct UnreadableFile {
    std::string what;
    QString path;
    QString reason;
};

inline std::vector<UnreadableFile> MakeUnreadableFiles(const QString& folder, std::uint64_t cap)
{
    const std::string base = folder.toStdString();
    const std::string large = base + "/past-the-cap.txt";
    std::ofstream(large) << "key || value\n";
    std::filesystem::resize_file(large, cap + 1);
    const std::string fifo = base + "/fifo.txt";
    ::mkfifo(fifo.c_str(), 0600);
    std::filesystem::create_directories(base + "/folder.txt");
    return {
        {"a byte past the cap", QString::fromStdString(large), QStringLiteral("larger than %1 bytes").arg(cap)},
        {"a FIFO", QString::fromStdString(fifo), QStringLiteral("no regular file")},
        {"a device", QStringLiteral("/dev/zero"), QStringLiteral("no regular file")},
        {"a folder", QString::fromStdString(base + "/folder.txt"), QStringLiteral("no regular file")},
    };
}
