#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::desktop {

// How the edges of the world are smoothed. Auto: by what draws, as EdgeSmoothingFor chooses.
enum class EdgeSmoothing { Auto, Multisample, Off };
const char* EdgeSmoothingName(EdgeSmoothing e);  // "auto", "multisample", "off"
std::optional<EdgeSmoothing> EdgeSmoothingFromName(std::string_view name);

// A GL renderer that rasterises on the CPU (Mesa's llvmpipe and softpipe, SwiftShader, also under ANGLE as
// browsers use it), by its GL_RENDERER text.
bool IsSoftwareRenderer(std::string_view glRenderer);

struct EdgeChoice {
    int samples = 0;  // samples a pixel of the picture the game is drawn into; 0: none
    std::string why;  // for the log
};
// A GPU keeps `samples` (cheap there); a software renderer draws without: there multisampling is most of
// the frame's CPU time. `wanted` other than Auto forces the one asked for.
EdgeChoice EdgeSmoothingFor(EdgeSmoothing wanted, std::string_view glRenderer, int samples);

}  // namespace engine::desktop
