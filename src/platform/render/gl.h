// OpenGL ES 3 for the back end: through libepoxy on the desktop, which finds the driver's entry
// points at run time, and from the GLES 3 headers in the browser, where Emscripten maps them onto
// WebGL 2. Only the back end's .cpp files include this.
#pragma once

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace cascade::render {

// Whether the current context is OpenGL ES 3.0 or later (WebGL 2 reports itself as "OpenGL ES 3.0").
inline bool ContextIsGles3() {
#ifdef __EMSCRIPTEN__
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' && version[10] <= '9';
#else
    return !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
#endif
}

}  // namespace cascade::render
