#pragma once
// A linked OpenGL shader program with its uniform locations looked up once. Needs a current GL
// context for its whole life.

#include <cstddef>
#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace host {

// Vertex attribute `index` of the bound vertex array: `size` floats at `offset` bytes into each
// vertex of `Vertex`, switched on.
template <class Vertex> void floatAttribute(GLuint index, GLint size, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vertex)),
                          reinterpret_cast<const void*>(offset));
    glEnableVertexAttribArray(index);
}

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with error ("<name>: ...") when the driver refuses.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }

    // -1 when the program has no such uniform (the set calls then do nothing).
    GLint uniform(const char* name);
    void set(const char* name, float v) { glUniform1f(uniform(name), v); }
    void set(const char* name, int v) { glUniform1i(uniform(name), v); }
    void set(const char* name, const glm::vec3& v) { glUniform3fv(uniform(name), 1, &v.x); }
    void set(const char* name, const glm::vec4& v) { glUniform4fv(uniform(name), 1, &v.x); }
    void set(const char* name, const glm::mat3& m) {
        glUniformMatrix3fv(uniform(name), 1, GL_FALSE, &m[0][0]);
    }
    void set(const char* name, const glm::mat4& m) {
        glUniformMatrix4fv(uniform(name), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint program_ = 0;                                 // 0: not built
    std::map<std::string, GLint, std::less<>> uniforms_; // looked-up locations
};

} // namespace host
