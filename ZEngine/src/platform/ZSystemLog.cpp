/*
 * Prints through a fixed format, so percent signs stay plain text.
 */
#include "platform/ZSystemLog.h"

#include <cstdio>

void SystemLog(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}
