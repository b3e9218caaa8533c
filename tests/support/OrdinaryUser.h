// A stretch of a test run as an ordinary user, so that root's override of file permissions does not hide
// what a user meets (a read-only folder or file, another user's file, one that cannot be read): when the
// test runs as root, the guard takes the effective user and group "nobody" (65534) and no supplementary
// groups, and gives root's back when it ends, whatever happened in between. Run as an ordinary user
// already, it changes nothing. The files the stretch is to own are handed to that user with GiveTo; the
// way to them must let that user through (OpenWayThrough, Reaches, ReachableTemporaryRoot): a checkout
// in a folder other users cannot enter (a clone in root's home, a mktemp -d folder) is no place for them.
#pragma once

#include "tests/support/SkipWithoutTool.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (!groups_.empty())
            groups_.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
        // The group first: once the user is not root, it may not change its group.
        switched_ = ::setgroups(0, nullptr) == 0 && ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        if (!switched_)
            Restore();
    }
    ~AsOrdinaryUser() { Restore(); }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // True when the stretch runs as an ordinary user (switched, or one from the start).
    bool Ordinary() const { return ::geteuid() != 0; }

    // The user the guarded stretch runs as.
    static uid_t User() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

    // Gives the file or folder (and, for a folder, everything in it) to the user the guarded stretch
    // runs as; nothing when the test is not root (its files are the user's already). False on a failure.
    static bool GiveTo(const std::filesystem::path& path)
    {
        if (::geteuid() != 0)
            return true;
        bool given = ::lchown(path.c_str(), kNobody, kNobody) == 0;
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
                given = ::lchown(entry.path().c_str(), kNobody, kNobody) == 0 && given;
        return given && !error;
    }

    // Lets every user pass through the folder (not list it): the way to the files the stretch works on.
    static bool OpenWayThrough(const std::filesystem::path& folder)
    {
        struct stat info {};
        return ::stat(folder.c_str(), &info) == 0 && ::chmod(folder.c_str(), (info.st_mode & 07777) | 0111) == 0;
    }

    // True when the ordinary user can reach the path: every folder from the root down to it (the path
    // itself when it is a folder) lets others through. Always true when the tests run as that user
    // already (it reaches its own folders, and no user is switched).
    static bool Reaches(const std::filesystem::path& path)
    {
        if (::geteuid() != 0)
            return true;
        std::filesystem::path way;
        for (const std::filesystem::path& step : std::filesystem::absolute(path)) {
            way /= step;
            struct stat info {};
            if (::stat(way.c_str(), &info) != 0)
                return false;
            if (S_ISDIR(info.st_mode) && (info.st_mode & S_IXOTH) == 0)
                return false;
        }
        return true;
    }

    // A folder for the temporary folders of a test whose files the ordinary user is to reach: the
    // temporary folder of the tests (TMPDIR) when the way to it lets others through, else /tmp; empty
    // when neither does (a test then says why it cannot run).
    static std::string ReachableTemporaryRoot()
    {
        const char* configured = std::getenv("TMPDIR");
        for (const std::string candidate : {std::string(configured && *configured ? configured : "/tmp"), std::string("/tmp")}) {
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && Reaches(candidate))
                return candidate;
        }
        return std::string();
    }

private:
    void Restore()
    {
        if (::geteuid() != 0 && ::seteuid(0) != 0)
            return;  // never root: nothing to give back
        ::setegid(0);
        ::setgroups(groups_.size(), groups_.data());
        switched_ = false;
    }

    std::vector<gid_t> groups_;
    bool switched_ = false;
};

// In a test: the way to `folder` opened for the ordinary user (OpenWayThrough); the test is skipped (a
// failure under CI=true, SkipWithoutTool.h) when a folder above it lets no other user through, since
// nothing the test runs as that user could reach its files, and fails when the folder cannot be opened.
#define OPEN_WAY_FOR_ORDINARY_USER(folder)                                                                        \
    do {                                                                                                          \
        const std::filesystem::path openedWay_ = (folder);                                                        \
        if (!AsOrdinaryUser::Reaches(openedWay_.parent_path()))                                                   \
            SKIP_WITHOUT_TOOL("the ordinary user cannot reach " << openedWay_.parent_path()                      \
                                                                << ": a folder on the way lets no other user through"); \
        ASSERT_TRUE(AsOrdinaryUser::OpenWayThrough(openedWay_)) << openedWay_;                                    \
    } while (false)
