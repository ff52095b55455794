#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>
#include "platform/render/TextureRef.h"
#include "platform/runtime/MathTypes.h"

class ComputeBuffer;

/// GLSL ES 3.10 compute kernels read from an asset file `assets/shaders/<name>.compute`:
///
///     #common               code put in front of every kernel
///     #kernel name          starts the kernel `name`; its code declares its own local size and main()
///     #include "name.glsl"  inside a section: splices assets/shaders/name.glsl there (as for Shader)
///
/// The loader adds `#version 310 es` and precision lines and keeps the file's line numbers. Buffers are
/// shader storage blocks and textures are images (render textures with random write) or samplers, all
/// bound by the name the kernel gives them at the binding it declares. Uniforms set by name hold for
/// every kernel of the shader, as the values a material holds for every pass. Every dispatch is followed
/// by a memory barrier, so a kernel sees what the previous one wrote. Needs a GL ES 3.1 context
/// (`Supported`); parsing does not.
class ComputeShader {
public:
    /// True while the current context runs compute shaders (GL ES 3.1 or later).
    static bool Supported();
    /// The compute shader asset `name` (cached); nullptr with a log line naming the file when it is
    /// missing or malformed.
    static std::shared_ptr<ComputeShader> Find(const std::string& name);
    /// Parses compute shader text; `file` names it in messages. nullptr with `error` set when malformed.
    static std::shared_ptr<ComputeShader> FromSource(const std::string& file, const std::string& text,
                                                     std::string* error = nullptr);
    static void ClearCache();

    ~ComputeShader();
    const std::string& file() const { return _file; }
    int kernelCount() const { return (int)_kernels.size(); }
    /// The kernel's index, or -1 with an error logged naming the file and the kernel.
    int FindKernel(const std::string& name) const;
    bool HasKernel(const std::string& name) const;
    const std::string& KernelName(int kernel) const;
    /// The kernel's code as the driver gets it.
    const std::string& KernelSource(int kernel) const;

    /// Compiles every kernel (needs a context). False with `error` = "<file> kernel <name>: <driver log>"
    /// (then "source s: <file>" per included file), logged once; later calls give the same result.
    bool Compile(std::string* error = nullptr);

    /// What a kernel works on, by the names its code gives them; kept until set again.
    void SetBuffer(int kernel, const std::string& name, ComputeBuffer* buffer);
    void SetTexture(int kernel, const std::string& name, TextureRef texture);

    void SetFloat(const std::string& name, float v) { _values[name] = v; }
    void SetInt(const std::string& name, int v) { _values[name] = v; }
    void SetBool(const std::string& name, bool v) { _values[name] = v ? 1 : 0; }
    void SetVector(const std::string& name, Vec4 v) { _values[name] = v; }

    /// Runs `kernel` on groupsX × groupsY × groupsZ work groups, then waits for its writes to be visible
    /// to what follows. False (logged once per kernel and cause) when the shader does not compile, the
    /// kernel index is out of range, or a buffer or image the kernel uses was not set.
    bool Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

private:
    struct Kernel;
    using Value = std::variant<float, int, Vec4>;
    ComputeShader() = default;
    bool BindResources(Kernel& k);

    std::string _file;
    std::vector<std::unique_ptr<Kernel>> _kernels;
    std::vector<std::string> _sources;  // GLSL source-string number -> file
    std::unordered_map<std::string, Value> _values;
    uint64_t _generation = 0;
    bool _compileTried = false, _compileOk = false;
    std::string _compileError;
};
