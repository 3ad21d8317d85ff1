/*
 * Turns the edge-smoothing setting into its text and back, and settles the sample count with a log
 * sentence from that setting and, under Auto, the GL renderer's name.
 */
#include "engine/desktop/EdgeSmoothing.h"

#include <algorithm>
#include <cctype>

namespace engine::desktop {

const char* EdgeSmoothingName(EdgeSmoothing e) {
    switch (e) {
        case EdgeSmoothing::Auto: return "auto";
        case EdgeSmoothing::Multisample: return "multisample";
        case EdgeSmoothing::Off: return "off";
    }
    return "auto";
}

// Compares against EdgeSmoothingName, so both directions share one spelling; the match is exact
// and case-sensitive, and other text gives nullopt.
std::optional<EdgeSmoothing> EdgeSmoothingFromName(std::string_view name) {
    for (EdgeSmoothing e : {EdgeSmoothing::Auto, EdgeSmoothing::Multisample, EdgeSmoothing::Off})
        if (name == EdgeSmoothingName(e)) return e;
    return std::nullopt;
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

EdgeChoice EdgeSmoothingFor(EdgeSmoothing wanted, std::string_view glRenderer, int samples) {
    const std::string renderer = glRenderer.empty() ? std::string("an unnamed renderer") : std::string(glRenderer);
    const std::string count = std::to_string(samples) + "x multisampling";
    switch (wanted) {
        case EdgeSmoothing::Multisample: return {samples, count + ", as asked (--edge-smoothing multisample)"};
        case EdgeSmoothing::Off: return {0, "none, as asked (--edge-smoothing off)"};
        case EdgeSmoothing::Auto: break;
    }
    if (IsSoftwareRenderer(glRenderer))
        return {0, "none: " + renderer + " draws on the CPU, where " + count +
                       " costs most of the frame (--edge-smoothing multisample forces it)"};
    return {samples, count + ": " + renderer + " is a GPU (--edge-smoothing off turns it off)"};
}

}  // namespace engine::desktop
