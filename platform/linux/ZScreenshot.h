// Screenshots: the current framebuffer read back with glReadPixels and written as an RGBA PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ZScreenshot
{
public:
    // Reads the bound framebuffer's (0, 0, width, height) and writes it, top row first.
    static bool Capture(const std::string& path, int width, int height);
    // RGBA rows, top row first. Written to a temporary file first and renamed, so a failed write
    // never leaves a broken file under the name. False with a logged "[ERR] " line on failure.
    static bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Reads an RGBA PNG back (for tests and tools); false when the file is no readable PNG.
    static bool ReadPNG(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
};
