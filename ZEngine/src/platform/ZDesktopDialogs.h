// The file, colour and message dialogs of the desktop platform. The platform layer has no widgets: a layer
// above it builds the dialogs and hands them to the platform object, which keeps a weak handle and
// asks them whenever no queued answer is waiting.
#pragma once

#include "math/ZColor.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZFileDialogRequest
{
    enum class Mode
    {
        // Choose an existing file of the content or writable folders.
        Open,
        // Name a file to write, which goes to the writable folder.
        Save,
    };
    Mode mMode = Mode::Open;
    // (description, extension without its dot) pairs; none lists every file.
    std::vector<std::pair<std::string, std::string>> mFilters;
    // What the name box starts with; a folder part opens the list there.
    std::string mSuggestedName;
};

class ZDesktopDialogs
{
public:
    virtual ~ZDesktopDialogs() = default;
    // Returns once the person has chosen: the path relative to the content and writable folders, or
    // empty when cancelled. Frames go on being drawn meanwhile.
    virtual std::string ChooseFile(const ZFileDialogRequest& request) = 0;
    // Edits `color` in place; false, with the colour untouched, when cancelled.
    virtual bool ChooseColor(ZColor& color) = 0;
    // A message box, for where the system shows none: returns once it is dismissed.
    virtual void ShowMessage(const std::string& title, const std::string& text) = 0;
    // True when the person answers "OK"; false when cancelled.
    virtual bool Confirm(const std::string& title, const std::string& text) = 0;
};

// The request a save dialog's text argument makes: a filter written "Description (*.ext)", or a
// suggested file name whose extension becomes the filter.
ZFileDialogRequest SaveRequestFromSuggestion(const std::string& suggestion);
// The request of an open dialog: mode 1 names a file to write; the list holds description and
// extension in turn (an unpaired last entry is dropped).
ZFileDialogRequest OpenRequestFromFilters(int32_t kind, const std::vector<std::string>& filters);
