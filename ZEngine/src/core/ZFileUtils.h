// Whole-file reading and writing through the file system. A content file that is missing falls back
// to its packed copy: a protected container under the platform's data folder named by the MD5 of
// the file's normalised path.
#pragma once

#include <string>

bool FileExists(const std::string& path);
// False, with `out` unchanged, when neither the file nor its packed copy can be read.
bool ReadFile(const std::string& path, std::string& out);
// Replaces the file inside the writable folder as a whole: the bytes go to a temporary file beside
// it, which is renamed over the target only after every byte was written and the file was closed.
bool WriteFile(const std::string& path, const std::string& data);

// "<platform data folder>/<md5 of the normalised path>.bin".
std::string GetPackedContentPath(const std::string& path);
