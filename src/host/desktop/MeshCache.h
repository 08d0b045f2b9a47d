#pragma once
// GPU copies of meshes: one vertex buffer per mesh name, uploaded the first time it is drawn and kept
// while the renderer lives (meshes are shared by every object that names them). Also holds the grey
// box that stands in for solid objects whose mesh is not written yet.

#include "platform/render/Mesh.h"

#include <epoxy/gl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A vertex array on the GPU in the mesh layout (position, normal, colour, emissive).
class GpuMesh {
public:
    GpuMesh(const std::vector<platform::MeshVertex>& vertices,
            const std::vector<std::uint32_t>& indices = {});
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void bind() const { glBindVertexArray(vao_); }
    // Draws it; the array must be bound.
    void draw() const;
    // Draws `count` indices from index `first` (indexed meshes); the array must be bound.
    void drawRange(GLsizei first, GLsizei count) const;

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0; // GL names; ibo_ 0 when not indexed
    GLsizei count_ = 0;                  // vertices or indices
};

class MeshCache {
public:
    explicit MeshCache(std::filesystem::path contentDir);

    // The mesh named, with its GPU copy; nulls when the mesh is missing or wrong (logged once).
    struct Entry {
        std::shared_ptr<const platform::Mesh> mesh; // local bounds, triangle data
        std::unique_ptr<GpuMesh> gpu;
    };
    const Entry* get(std::string_view name);
    // A 1 × 1 × 1 box centred on the origin, white; tinted grey by the caller.
    const GpuMesh& box() const { return *box_; }

private:
    std::filesystem::path contentDir_;
    std::map<std::string, Entry, std::less<>> entries_; // by mesh name; failures kept with nulls
    std::unique_ptr<GpuMesh> box_;
};

} // namespace host
