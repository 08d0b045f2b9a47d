/*
 * Uploads meshes to GPU buffers and keeps them by name, so each name is loaded once, on first
 * request. A built-in box is uploaded at construction, so the cache needs a current GL context
 * from the start. Drawing is split: the caller binds a mesh's vertex array, then calls draw or
 * drawRange.
 */
#include "host/desktop/MeshCache.h"
#include "host/desktop/GlProgram.h"

#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshShapes.h"

#include <cstddef>
#include <cstdint>

namespace host {

GpuMesh::GpuMesh(const std::vector<platform::MeshVertex>& vertices,
                 const std::vector<std::uint32_t>& indices) {
    using platform::MeshVertex;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    floatAttribute<MeshVertex>(0, 3, offsetof(MeshVertex, position));
    floatAttribute<MeshVertex>(1, 3, offsetof(MeshVertex, normal));
    floatAttribute<MeshVertex>(2, 4, offsetof(MeshVertex, color));
    floatAttribute<MeshVertex>(3, 1, offsetof(MeshVertex, emissive));
    if (!indices.empty()) {
        glGenBuffers(1, &ibo_);
        // The vertex array remembers this binding, so it must be made while the array is bound;
        // drawing then needs no separate index binding.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        count_ = static_cast<GLsizei>(indices.size());
    } else {
        count_ = static_cast<GLsizei>(vertices.size());
    }
    glBindVertexArray(0);
}

// A mesh without indices has no index buffer, and OpenGL ignores the name 0.
GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw() const {
    if (ibo_)
        glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays(GL_TRIANGLES, 0, count_);
}

// For indexed meshes only. first and count are in indices, not triangles, and the offset is in
// bytes: first = 6 starts at byte 24.
void GpuMesh::drawRange(GLsizei first, GLsizei count) const {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

MeshCache::MeshCache(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
    std::vector<platform::MeshVertex> cube;
    platform::meshshapes::box(cube, glm::vec3(1.0f));
    // glm takes w first, so this quaternion is the identity: no rotation.
    platform::meshshapes::place(cube, 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec4(1.0f), false);
    box_ = std::make_unique<GpuMesh>(cube);
}

// Returns nullptr when the library has no such mesh. That result is stored as well, so a missing
// name is not searched for again on each request.
const MeshCache::Entry* MeshCache::get(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry entry;
        entry.mesh = platform::MeshLibrary::of(contentDir_).get(name);
        if (entry.mesh)
            entry.gpu = std::make_unique<GpuMesh>(entry.mesh->vertices);
        it = entries_.emplace(std::string(name), std::move(entry)).first;
    }
    return it->second.gpu ? &it->second : nullptr;
}

} // namespace host
