/*
 * Counts the GL draw calls of the whole process. In a window build each wrapper adds one to a
 * single shared counter and passes its arguments on unchanged to the real function, so what is
 * drawn stays the same. The counter is not reset here, so the draws of a stretch of frames are the
 * difference between two GlDrawCalls() readings. Without SD_BENCH_WINDOW nothing is wrapped and
 * the count stays 0.
 */
#include "bench/GlDraws.h"

#ifdef SD_BENCH_WINDOW
#include <GLES3/gl3.h>

#include <atomic>

// The linker sends each of the game's calls of these to __wrap_NAME (bench/CMakeLists.txt), and
// __real_NAME is the library's own: the count is what the driver is asked for, whoever asked.
namespace {
// Atomic so that draws from several threads are not lost. Relaxed order is enough because no other
// data is handed over through this number.
std::atomic<long> drawCalls{0};
}

extern "C" {
// C linkage keeps these names unmangled, which the linker needs to match them.
void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void __real_glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                const void* indices);
void __real_glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances);
void __real_glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                    GLsizei instances);

void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    __real_glDrawArrays(mode, first, count);
}
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    __real_glDrawElements(mode, count, type, indices);
}
void __wrap_glDrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                const void* indices) {
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    __real_glDrawRangeElements(mode, start, end, count, type, indices);
}
// One instanced call adds 1 whatever `instances` is: 50 copies in one call still count as a single
// draw.
void __wrap_glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    __real_glDrawArraysInstanced(mode, first, count, instances);
}
void __wrap_glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                    GLsizei instances) {
    drawCalls.fetch_add(1, std::memory_order_relaxed);
    __real_glDrawElementsInstanced(mode, count, type, indices, instances);
}
}

namespace bench {
long GlDrawCalls() { return drawCalls.load(std::memory_order_relaxed); }
}  // namespace bench

#else
namespace bench {
long GlDrawCalls() { return 0; }
}  // namespace bench
#endif
