/*
 * Builds shader programs and reports GL errors as text. `buildProgram` sends both sources through
 * `compile`, which puts the header for the current kind of context in front. That kind is one flag
 * shared by the whole program, so it has to be set before the first shader is built.
 */
#include "engine/render/Gl.h"

#include <vector>

namespace mb::gl {

namespace {
bool gDesktop = false;

// GLSL wants #version first, so sources come without one, and any #define they start with lands
// after the header.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    std::string full = shaderHeader() + source;
    const char* text = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so the log reads as an empty string when the driver reports
        // length 0.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

void setDesktopContext(bool desktop) { gDesktop = desktop; }
bool desktopContext() { return gDesktop; }

std::string shaderHeader() {
    if (gDesktop) return "#version 330 core\n";
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
}

GLuint buildProgram(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A deleted shader that is still attached lives on until its program is deleted, so neither
    // path below has to clean up shaders.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

bool checkError(const char* where, std::string& message) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return false;
    message = std::string(where) + ": GL error " + std::to_string(static_cast<unsigned>(e));
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

}  // namespace mb::gl
