#pragma once
// The OpenGL ES 3.0 API, the only GL the renderer uses (the same calls exist in desktop GL 3.3,
// the fallback context).

#include <GLES3/gl3.h>

#include <string>

namespace mb::gl {

// Whether the current context is desktop GL (the fallback); shaders get the matching header.
void setDesktopContext(bool desktop);
bool desktopContext();
// "#version 300 es" with precision statements, or "#version 330 core".
std::string shaderHeader();

// Compiles and links a program; on failure returns 0 and says why.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

// Logs the first GL error since the last check (development aid), returns true if there was one.
bool checkError(const char* where, std::string& message);

}  // namespace mb::gl
