#pragma once

#include <cstddef>
#include <fstream>
#include <string>

#include <sys/resource.h>

// Leaves the process `spare` bytes of address space beyond what it maps now (RLIMIT_AS), so that a
// large allocation fails with std::bad_alloc. Meant for a death-test child, where the limit dies with
// the process; false when the limit could not be set.
inline bool LimitAddressSpace(std::size_t spare)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    std::size_t kilobytes = 0;
    while (status >> word)
        if (word == "VmSize:" && (status >> kilobytes))
            break;
    if (kilobytes == 0)
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = static_cast<rlim_t>(kilobytes) * 1024 + spare;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}
