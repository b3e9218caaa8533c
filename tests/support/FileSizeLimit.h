#pragma once

#include <csignal>
#include <sys/resource.h>

// A file system that fills up, for tests of failed writes, without a mount: while the guard lives, no
// file of the process grows past `bytes` (RLIMIT_FSIZE, which holds for root too), and a write past it
// fails with EFBIG instead of raising SIGXFSZ. The old limit and signal handling come back when it goes.
// Keep it around the operation only: test output written to a file is limited as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0)
            return;
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (savedHandler_ == SIG_ERR)
            return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the limit could not be set (the test cannot force its failure).
    bool Active() const { return active_; }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = SIG_ERR;
    bool active_ = false;
};
