#pragma once
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;
class Renderer;

// One draw: a range of a mesh with one material at one world matrix. Pointers are good for the frame only.
struct DrawItem {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    int submeshIndex = 0;
    SubMesh range;
    const Material* material = nullptr;
    Mat4 world = Mat4::Identity();
    float sqrDistance = 0;  // from the camera to the renderer's bounds centre
    int queue = 0;
};

}  // namespace engine
