#pragma once
#include <cstddef>
#include <cstdint>

/// A GPU storage buffer of `count` elements of `stride` bytes, for compute kernels (GL ES 3.1 shader
/// storage). The GL buffer is made on first use with a context; SetData and GetData copy whole elements
/// from the start.
class ComputeBuffer {
public:
    ComputeBuffer(int count, int stride);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int count() const { return _count; }
    int stride() const { return _stride; }
    size_t bytes() const { return (size_t)_count * (size_t)_stride; }

    /// Uploads the first `elements` elements (clamped to count). False without a context.
    bool SetData(const void* data, int elements);
    /// Reads the first `elements` elements back (clamped to count), after every kernel that wrote them
    /// has finished. False without a context or when the driver refuses the mapping.
    bool GetData(void* data, int elements);
    /// The GL name, made on first use in the current context (0 without one).
    unsigned buffer();

private:
    int _count, _stride;
    unsigned _buffer = 0;
    uint64_t _generation = 0;
};
