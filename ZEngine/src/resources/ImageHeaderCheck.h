// Header checks of the image files the decoder reads, made before it allocates anything: zero sides,
// pixels an uncompressed file does not hold, chunks beyond the file, and compressed data too small
// for the pixels it claims. Formats without a check here are left to the decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// False, with the line to log in `why`, when the file cannot be the image its header declares.
bool CheckImageHeader(const uint8_t* bytes, size_t length, std::string& why);
