// The standard output of an outside tool (gdalinfo, identify, ...) run by the shell; its errors are
// dropped. Empty when it cannot be run.
#pragma once

#include <cstdio>
#include <string>

inline std::string ToolOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}
