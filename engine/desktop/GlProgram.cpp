/*
 * Turns vertex and fragment text into one linked GL program and hands out its uniform locations.
 * Build adds the defines, tries the cache, falls back to Link, which runs Compile for both stages,
 * and swaps the new program in last. Link and Compile leave their message in error_, which Build
 * clears first.
 */
#include "engine/desktop/GlProgram.h"

#include <vector>

#include "engine/desktop/GlProgramCache.h"

namespace engine::desktop {

namespace {

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // Zero-filled and at least one byte long, so data() is a terminated string even when the
        // driver reports length 0.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// "#version 300 es" must stay the first line, so the defines go right after it.
std::string WithDefines(const std::string& src, const std::string& defines) {
    if (defines.empty()) return src;
    const size_t eol = src.find('\n');
    if (eol == std::string::npos) return src + "\n" + defines;
    // With "#version 300 es\n" the newline is at 15 and the defines land at 16. They must end in a
    // newline themselves, or the next source line runs on from them.
    return src.substr(0, eol + 1) + defines + src.substr(eol + 1);
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& vs, const std::string& fs, const std::string& defines,
                      std::span<const char* const> uniforms, GlProgramCache* cache) {
    error_.clear();
    const std::string vertex = WithDefines(vs, defines), fragment = WithDefines(fs, defines);
    std::string sources;
    // The '\0' keeps "ab" + "c" apart from "a" + "bc", and makes the key non-empty, so empty
    // sources below means no cache is in use.
    if (cache && cache->enabled()) sources = vertex + '\0' + fragment;
    GLuint p = 0;
    if (!sources.empty()) {
        p = glCreateProgram();
        if (!cache->Load(p, sources)) {
            glDeleteProgram(p);
            p = 0;
        }
    }
    if (!p) {
        p = Link(vertex, fragment, sources.empty() ? nullptr : cache);
        if (!p) return false;
        if (!sources.empty()) cache->Store(p, sources);
    }
    // Reached only with a linked replacement: a failed build leaves the earlier program and its
    // locations in place.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    uniforms_.clear();
    slots_.clear();
    for (const char* name : uniforms) slots_.push_back(glGetUniformLocation(program_, name));
    return true;
}

GLuint GlProgram::Link(const std::string& vertex, const std::string& fragment, const GlProgramCache* cache) {
    GLuint v = Compile(GL_VERTEX_SHADER, vertex, error_);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, error_);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    if (cache) cache->PrepareLink(p);
    glLinkProgram(p);
    // Still attached, so GL only marks the shaders and frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error_ = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLint GlProgram::Uniform(std::string_view name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A string_view need not be null-terminated, and GL needs that. A result of -1 is remembered
    // too.
    std::string key(name);
    const GLint loc = glGetUniformLocation(program_, key.c_str());
    uniforms_.emplace(std::move(key), loc);
    return loc;
}

}  // namespace engine::desktop
