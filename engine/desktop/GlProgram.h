#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace engine::desktop {

// A linked GLSL ES 3.00 program with its uniform locations looked up once by name.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // `defines` go after the version line ("#define LIT\n..."). False with error() when it does not build.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& defines = {});
    bool valid() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }
    void Use() const { glUseProgram(program_); }

    // -1 for a uniform the program does not use (GL ignores writes to it).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::string error_;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::desktop
