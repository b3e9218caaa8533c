// Downloads from a map file server: the two general downloads of any URL (into a file, into a
// caller's buffer), shown, when asked, in the host's download progress view. Everything runs on the
// calling (user-interface) thread.
#pragma once

#include <cstdint>
#include <string>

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
