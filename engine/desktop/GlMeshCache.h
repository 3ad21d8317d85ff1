#pragma once
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
}

namespace engine::desktop {

// GPU copies of meshes, by mesh id: uploaded on first use, again when the mesh's version moves (trails
// and particles change every frame), and dropped when no frame has drawn them for a while.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        uint64_t version = 0;
        size_t vertexCapacity = 0;
        size_t indexCapacity = 0;
        int64_t lastUsed = 0;
    };

    // One vertex as the buffers hold it.
    struct Vertex {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };

    GlMeshCache();
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's buffers, current; its VAO has the vertex attributes set up (the instance matrix
    // attributes are pointed at the instance buffer per draw).
    const Entry& Get(const Mesh& mesh, int64_t frame);
    // Drops meshes unused for `maxAge` frames.
    void Evict(int64_t frame, int64_t maxAge);
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    void Upload(Entry& e, const Mesh& mesh);
    std::unordered_map<uint64_t, Entry> entries_;
    // Entries of meshes not drawn for a while (their GPU buffers freed), and some made ahead, for the next
    // meshes drawn: a burst's particles drawn the first time, or again after a while, cost no heap.
    std::vector<std::unordered_map<uint64_t, Entry>::node_type> spare_;
    std::vector<Vertex> staging_;  // vertices on their way to the GPU
};

}  // namespace engine::desktop
