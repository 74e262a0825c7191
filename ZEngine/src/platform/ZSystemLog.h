// The device's system log: lines of text as they stand, with no level of the engine's log in front.
// On Linux it is standard error, one line each.
#pragma once

#include <string>

void SystemLog(const std::string& line);
