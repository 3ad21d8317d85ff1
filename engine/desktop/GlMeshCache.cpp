/*
 * Keeps a vertex array, a vertex buffer and an index buffer for each mesh drawn, and refills them
 * when the mesh's version differs from the one last uploaded. Get finds or makes the entry, stamps
 * it with the frame and calls Upload if needed; Evict later drops entries by that stamp. Map nodes
 * circulate between entries_ and spare_, so a new mesh can take over an evicted one's node.
 * Creating, filling and deleting entries, destruction included, need the GL context current.
 */
#include "engine/desktop/GlMeshCache.h"

#include <vector>

#include "engine/desktop/GlShaderSources.h"
#include "engine/render/Mesh.h"

namespace engine::desktop {

namespace {
using Vertex = GlMeshCache::Vertex;
// 12 + 12 + 4 + 8 bytes, with no padding; this is also the stride Get gives to GL.
static_assert(sizeof(Vertex) == 36);

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }
}  // namespace

namespace {
constexpr uint64_t kRoom = 512;  // meshes of a stage drawn in a while, with room to spare
}  // namespace

GlMeshCache::GlMeshCache() {
    entries_.reserve(kRoom);
    spare_.reserve(kRoom);
    // Made through the table and taken out again; their ids are never a mesh's (those count from 1).
    for (uint64_t id = 0; id < kRoom / 4; ++id) spare_.push_back(entries_.extract(entries_.try_emplace(~id).first));
}

GlMeshCache::~GlMeshCache() { Clear(); }

// Spare nodes need no GL cleanup: they come from the constructor, which makes no GL objects, or
// from Evict, which has already deleted theirs.
void GlMeshCache::Clear() {
    for (auto& [id, e] : entries_) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    entries_.clear();
}

// The reference stays good while other meshes are added, since map nodes do not move, but not
// after Evict or Clear drops the entry.
const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh, int64_t frame) {
    auto it = entries_.find(mesh.id());
    const bool added = it == entries_.end();
    if (added && !spare_.empty()) {
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = mesh.id();
        // A reused node still holds the evicted mesh's version and capacities; left in place, an
        // equal version would skip the upload and leave the new buffers empty.
        node.mapped() = Entry{};
        it = entries_.insert(std::move(node)).position;
    } else if (added) {
        it = entries_.try_emplace(mesh.id()).first;
    }
    Entry& e = it->second;
    if (added) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);  // kept by the VAO
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(glsl::kAttrPosition);
        glVertexAttribPointer(glsl::kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(glsl::kAttrNormal);
        glVertexAttribPointer(glsl::kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(glsl::kAttrColor);
        glVertexAttribPointer(glsl::kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(glsl::kAttrUv);
        glVertexAttribPointer(glsl::kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // A mat4 attribute takes four consecutive locations, one per column; divisor 1 moves them
        // on once per instance instead of once per vertex.
        for (unsigned c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(glsl::kAttrModel + c);
            glVertexAttribDivisor(glsl::kAttrModel + c, 1);
        }
        glBindVertexArray(0);
    }
    e.lastUsed = frame;
    if (e.version != mesh.version()) Upload(e, mesh);
    return e;
}

void GlMeshCache::Upload(Entry& e, const Mesh& m) {
    const size_t n = m.vertices.size();
    // One staging buffer for every upload: meshes that change each frame (trails, particles) cost no
    // allocation once it has grown to the largest.
    staging_.resize(n);
    Vertex* verts = staging_.data();
    // An attribute array counts only when it has one element per vertex; otherwise every vertex
    // gets the default: normal up, white, or UV 0.
    const bool hasNormals = m.normals.size() == n, hasColors = m.colors.size() == n, hasUv = m.uv.size() == n;
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.position[0] = m.vertices[i].x;
        v.position[1] = m.vertices[i].y;
        v.position[2] = m.vertices[i].z;
        const Vec3 nn = hasNormals ? m.normals[i] : Vec3{0, 1, 0};
        v.normal[0] = nn.x;
        v.normal[1] = nn.y;
        v.normal[2] = nn.z;
        const Color c = hasColors ? m.colors[i] : Color::White();
        v.color[0] = Byte(c.r);
        v.color[1] = Byte(c.g);
        v.color[2] = Byte(c.b);
        v.color[3] = Byte(c.a);
        v.uv[0] = hasUv ? m.uv[i].x : 0;
        v.uv[1] = hasUv ? m.uv[i].y : 0;
    }
    // The index buffer binding belongs to the bound VAO, so without this the binds below would
    // change whichever VAO the caller left bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    const GLsizeiptr vbytes = static_cast<GLsizeiptr>(n * sizeof(Vertex));
    // A mesh that changes every frame keeps its buffer and overwrites it while it fits.
    if (n > e.vertexCapacity || e.version == 0) {
        // After a first upload of 100 vertices, 80 overwrite the front of the buffer and the
        // capacity stays 100; 120 then reallocate it, now as GL_DYNAMIC_DRAW.
        glBufferData(GL_ARRAY_BUFFER, vbytes, verts, e.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
        e.vertexCapacity = n;
    } else if (vbytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, verts);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    const GLsizeiptr ibytes = static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t));
    if (m.triangles.size() > e.indexCapacity || e.version == 0) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, m.triangles.data(),
                     e.version == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
        e.indexCapacity = m.triangles.size();
    } else if (ibytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, m.triangles.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Set last, because both buffer branches above read version 0 as the sign that nothing has
    // been allocated yet.
    e.version = m.version();
}

void GlMeshCache::Evict(int64_t frame, int64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 60, an entry last used in frame 10 survives frame 70 and goes in frame 71.
        if (frame - it->second.lastUsed > maxAge) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // Taken first, since extracting or erasing invalidates `it` but no other iterator.
            const auto next = std::next(it);
            // Stopping at the reserved capacity bounds the spare list and keeps push_back from
            // reallocating.
            if (spare_.size() < spare_.capacity())
                spare_.push_back(entries_.extract(it));
            else
                entries_.erase(it);
            it = next;
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
