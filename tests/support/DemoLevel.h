// The demo level as the program loads it: the build's content folder mounted, every type reflected,
// "scenes/demo.zsc" read into a node tree and its background loads finished.
#pragma once

#include "core/Any.h"

#include <string>

namespace ztest
{
// An empty Any when the file is missing or does not parse; `log` receives what loading printed.
Any LoadDemoLevel(std::string* log = nullptr);
} // namespace ztest
