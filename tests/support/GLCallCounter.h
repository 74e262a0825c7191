// Counts the GL calls the renderer issues by swapping forwarding wrappers into its dispatch
// table for as long as the counter lives.
#pragma once

#include "render/ZGLDispatch.h"

#include <map>
#include <string>

class GLCallCounter
{
public:
    GLCallCounter();
    ~GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    int Total() const;
    int Count(const std::string& entry) const;
    void Reset();
    // "Enable: 1, Viewport: 2" — for failure messages.
    std::string Describe() const;

private:
    ZGLDispatch mSaved;
};
