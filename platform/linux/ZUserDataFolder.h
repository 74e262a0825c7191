// The folder of per-user data that is not content: user defaults and the analytics log. The program
// names one under its writable folder, so that every write of a run stays there; otherwise (tests,
// tools) $ZORVANE_USER_DATA_DIR, else $XDG_CONFIG_HOME/zorvane, else $HOME/.config/zorvane. Created
// on demand.
#pragma once

#include <string>

// Ends in "/"; empty when no folder can be named or made.
std::string GetUserDataFolder();
// The folder GetUserDataFolder gives from now on; empty returns to the environment's. Set before
// anything reads user defaults.
void SetUserDataFolder(const std::string& folder);
