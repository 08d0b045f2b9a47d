/*
 * Compiles two shader stages, links them and hands out uniform locations from a cache. build has
 * to succeed before use or uniform, because locations exist only in a linked program and the cache
 * keeps its first answer.
 */
#include "host/desktop/GlProgram.h"

namespace host {

namespace {
// Returns 0 on failure, with the driver's log in error; build adds the program's name in front.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram() {
    // Never built means there may be no GL context to talk to (a renderer made before its window).
    if (program_)
        glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    // fs is 0 when either stage failed. Deleting vs is fine in both cases, as OpenGL ignores the
    // name 0.
    if (!fs) {
        glDeleteShader(vs);
        error = name + ": " + error;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = name + ": shader program does not link: " + log;
        return false;
    }
    return true;
}

GLint GlProgram::uniform(const char* name) {
    if (auto it = uniforms_.find(name); it != uniforms_.end())
        return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A missing uniform is cached as -1 too, so the driver is asked once per name.
    uniforms_.emplace(name, location);
    return location;
}

} // namespace host
