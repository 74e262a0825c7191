// The folder of per-user data that is not content: user defaults and the analytics log. It lies
// outside every search root of the file system. $ZORVANE_USER_DATA_DIR, else
// $XDG_CONFIG_HOME/zorvane, else $HOME/.config/zorvane; created on demand.
#pragma once

#include <string>

// Ends in "/"; empty when no folder can be named or made.
std::string GetUserDataFolder();
