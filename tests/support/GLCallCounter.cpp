/*
 * Wraps the listed entries of the global dispatch table with functions that tally a call and then
 * forward it to the real entry. The constructor saves the table and installs the wrappers, the
 * queries read the tally, and the destructor puts the saved table back. The wrappers capture
 * nothing, so the forwarding table and the counts are file-level state shared by all instances;
 * keep one counter alive at a time.
 */
#include "support/GLCallCounter.h"

#include <sstream>

namespace
{
ZGLDispatch sReal;
std::map<std::string, int> sCounts;

// The key is the entry's name as written, so a call through gGL.Enable adds to "Enable", with no
// gl prefix.
#define COUNTED(entry, params, args)                                                                               \
    gGL.entry = [] params {                                                                                        \
        ++sCounts[#entry];                                                                                         \
        return sReal.entry args;                                                                                   \
    }
} // namespace

GLCallCounter::GLCallCounter() : mSaved(gGL)
{
    // Copied before any entry is replaced; otherwise a wrapper would forward to itself.
    sReal = gGL;
    sCounts.clear();
    COUNTED(Enable, (GLenum c), (c));
    COUNTED(Disable, (GLenum c), (c));
    COUNTED(BlendEquation, (GLenum m), (m));
    COUNTED(BlendFunc, (GLenum s, GLenum d), (s, d));
    COUNTED(DepthMask, (GLboolean f), (f));
    COUNTED(ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a));
    COUNTED(DepthFunc, (GLenum f), (f));
    COUNTED(ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a));
    COUNTED(Clear, (GLbitfield m), (m));
    COUNTED(Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h));
    COUNTED(Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h));
    COUNTED(UseProgram, (GLuint p), (p));
    COUNTED(ActiveTexture, (GLenum u), (u));
    COUNTED(BindTexture, (GLenum t, GLuint n), (t, n));
    COUNTED(BindVertexArray, (GLuint a), (a));
    COUNTED(BindBuffer, (GLenum t, GLuint b), (t, b));
    COUNTED(BufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u), (t, s, d, u));
    COUNTED(DrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c));
    COUNTED(DrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i));
}

GLCallCounter::~GLCallCounter()
{
    gGL = mSaved;
}

int GLCallCounter::Total() const
{
    int total = 0;
    for (const auto& entry : sCounts)
        total += entry.second;
    return total;
}

int GLCallCounter::Count(const std::string& entry) const
{
    // Looked up with find, so asking for an entry that was not called gives 0 and adds no zero
    // line to Describe.
    auto it = sCounts.find(entry);
    return it == sCounts.end() ? 0 : it->second;
}

void GLCallCounter::Reset()
{
    sCounts.clear();
}

std::string GLCallCounter::Describe() const
{
    std::ostringstream out;
    // The map is sorted by name: two Enable calls and one Clear give "Clear: 1, Enable: 2, ",
    // trailing separator included.
    for (const auto& entry : sCounts)
        out << entry.first << ": " << entry.second << ", ";
    return out.str();
}
