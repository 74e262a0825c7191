/*
 * Builds file dialog requests from plain strings without opening any dialog: a save suggestion is
 * parsed as a filter or a name, a flat list is read in pairs.
 */
#include "platform/ZDesktopDialogs.h"

ZFileDialogRequest SaveRequestFromSuggestion(const std::string& suggestion)
{
    ZFileDialogRequest request;
    request.mMode = ZFileDialogRequest::Mode::Save;
    const size_t open = suggestion.rfind("(*.");
    if (open != std::string::npos && suggestion.back() == ')')
    {
        std::string description = suggestion.substr(0, open);
        while (!description.empty() && description.back() == ' ')
            description.pop_back();
        // For "Text (*.txt)" open is 5 and the size 12, so this takes 3 characters from index 8:
        // "txt".
        const std::string extension = suggestion.substr(open + 3, suggestion.size() - open - 4);
        if (!extension.empty())
            request.mFilters.emplace_back(description, extension);
        return request;
    }
    request.mSuggestedName = suggestion;
    // Without a separator npos + 1 wraps to 0 and keeps the whole text; cutting the folder stops a
    // dot in its name from passing as an extension.
    const std::string name = suggestion.substr(suggestion.find_last_of("/\\") + 1);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (!extension.empty())
        request.mFilters.emplace_back(extension, extension);
    return request;
}

ZFileDialogRequest OpenRequestFromFilters(int32_t kind, const std::vector<std::string>& filters)
{
    ZFileDialogRequest request;
    request.mMode = kind == 1 ? ZFileDialogRequest::Mode::Save : ZFileDialogRequest::Mode::Open;
    for (size_t i = 0; i + 1 < filters.size(); i += 2)
        request.mFilters.emplace_back(filters[i], filters[i + 1]);
    return request;
}
