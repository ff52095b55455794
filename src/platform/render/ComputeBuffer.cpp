/*
 * Keeps the size of a storage buffer on the CPU side and creates the GL object on demand, so
 * construction needs no context. SetData and GetData both go through buffer(), which makes a new,
 * unfilled buffer when the context generation has changed; earlier contents are not restored.
 */
#include "platform/render/ComputeBuffer.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <cstring>
#include "platform/runtime/Log.h"
#include "platform/runtime/Window.h"

ComputeBuffer::ComputeBuffer(int count, int stride) : _count(std::max(count, 1)), _stride(std::max(stride, 1)) {}

ComputeBuffer::~ComputeBuffer() {
    // A name from an earlier context must not be deleted, since the same number may now belong to
    // another buffer.
    if (_buffer && _generation == Window::contextGeneration() && Window::contextAlive()) glDeleteBuffers(1, &_buffer);
}

unsigned ComputeBuffer::buffer() {
    if (!Window::contextAlive()) return 0;
    if (_buffer && _generation == Window::contextGeneration()) return _buffer;
    _generation = Window::contextGeneration();
    glGenBuffers(1, &_buffer);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, _buffer);
    glBufferData(GL_SHADER_STORAGE_BUFFER, (GLsizeiptr)bytes(), nullptr, GL_DYNAMIC_COPY);
    return _buffer;
}

bool ComputeBuffer::SetData(const void* data, int elements) {
    const unsigned b = buffer();
    if (!b) return false;
    // With count 10 and stride 16, a request for 12 elements copies 160 bytes.
    const size_t n = (size_t)std::clamp(elements, 0, _count) * (size_t)_stride;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, b);
    if (n) glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, (GLsizeiptr)n, data);
    return true;
}

bool ComputeBuffer::GetData(void* data, int elements) {
    const unsigned b = buffer();
    if (!b) return false;
    const size_t n = (size_t)std::clamp(elements, 0, _count) * (size_t)_stride;
    if (!n) return true;
    // Shader writes are incoherent; without this barrier the mapping could show data from before
    // the last dispatch.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, b);
    const void* mapped = glMapBufferRange(GL_SHADER_STORAGE_BUFFER, 0, (GLsizeiptr)n, GL_MAP_READ_BIT);
    if (!mapped) {
        Log::Error("compute buffer of {} x {} bytes: read-back refused (GL error 0x{:x})", _count, _stride, glGetError());
        return false;
    }
    std::memcpy(data, mapped, n);
    glUnmapBuffer(GL_SHADER_STORAGE_BUFFER);
    return true;
}
