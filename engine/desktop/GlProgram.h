#pragma once
#include <GLES3/gl3.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

class GlProgramCache;

// A linked GLSL ES 3.00 program. Its uniforms are found two ways, neither of which allocates once the
// program has been used: a fixed list of names given to Build, read back by position (the renderer's own
// programs, with an enum of the positions), or by name, looked up on first use and remembered.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `defines` go after the version line ("#define LIT\n..."); `uniforms` are resolved after linking, in
    // order. False with error() when it does not build. With a `cache`, a program it holds for the same
    // sources is linked from there, and one compiled here is stored in it.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& defines = {},
               std::span<const char* const> uniforms = {}, GlProgramCache* cache = nullptr);
    bool valid() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }

    // The location of the `slot`-th name given to Build; -1 when the program does not use it (GL ignores
    // writes to -1).
    GLint At(size_t slot) const { return slot < slots_.size() ? slots_[slot] : -1; }
    template <class Slot>
    GLint At(Slot slot) const {
        return At(static_cast<size_t>(slot));
    }
    // By name: -1 for a uniform the program does not use.
    GLint Uniform(std::string_view name);

private:
    // The compiled and linked program, or 0 with error_.
    GLuint Link(const std::string& vertex, const std::string& fragment, const GlProgramCache* cache);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    GLuint program_ = 0;
    std::string error_;
    std::vector<GLint> slots_;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace engine::desktop
