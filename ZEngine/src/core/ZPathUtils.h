// Path strings: both '/' and '\\' separate; the normal form uses '/' only, never two in a row.
#pragma once

#include <string>

std::string NormalizePath(const std::string& path);
std::string RemoveRepeatedSeparators(const std::string& path);
// Plain concatenation with repeated separators collapsed; no separator is inserted.
std::string JoinPath(const std::string& a, const std::string& b);
std::string GetDirectory(const std::string& path);
std::string GetFileBaseName(const std::string& path);
std::string GetFileExtension(const std::string& path);
// `extension` comes without its dot ("pkm").
std::string ReplaceExtension(const std::string& path, const std::string& extension);

// An absolute path ("/x", "\\x") or one with a drive prefix ("C:").
bool IsAbsolutePath(const std::string& path);
// True for a relative path without any ".." segment: it cannot leave the root it is joined to.
bool IsContainedRelativePath(const std::string& path);
