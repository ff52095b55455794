#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/render/MaterialPropertyBlock.h"

/// How a pass combines its output with the target.
enum class BlendMode {
    Off,            ///< overwrite
    Alpha,          ///< src·a + dst·(1−a); alpha composites "over"
    Premultiplied,  ///< src + dst·(1−a)
    Additive,       ///< src + dst on every channel, alpha included (fields that accumulate)
    AdditiveAlpha,  ///< src·a + dst on colour, alpha summed (glows, sparks)
};

/// A GLSL ES 3.00 program in passes, read from an asset file `assets/shaders/<name>.glsl`:
///
///     #blend alpha          (off | alpha | premultiplied | additive | additive_alpha), per pass
///     #queue transparent    (opaque | transparent), for the whole shader
///     #common               code put in front of both stages of every pass
///     #pass                 starts the next pass (the first pass needs no #pass line)
///     #vertex / #fragment   the stages of the current pass
///     #include "name.glsl"  inside a section: splices assets/shaders/name.glsl there (stage code and
///                           further #include lines only); a missing file or a cycle refuses the shader
///
/// The loader adds `#version 300 es` and precision lines and keeps the file's line numbers, so the
/// driver's messages point into the file. Each included file is its own GLSL source string (the
/// "s" of the driver's "s:line"), numbered in order of first use after the shader file's 0; compile
/// errors list the included files by number. Vertex inputs: a_position (vec3), a_color (vec4), a_uv (vec2).
/// Engine uniforms: _ObjectToWorld, _MatrixVP (mat4), _ScreenParams (target w, h, 1+1/w, 1+1/h),
/// _Time (t/20, t, 2t, 3t). Every other uniform takes the material property of the same name.
/// Parsing needs no GL; programs are compiled on first use with a context.
class Shader {
public:
    struct Pass {
        BlendMode blend = BlendMode::Alpha;
        std::string vertexSource, fragmentSource;
        int vertexLine = 1, fragmentLine = 1;  // file line of each stage's first line
    };

    /// The shader asset `name` (cached); nullptr with a log line naming the file when it is missing or
    /// malformed.
    static std::shared_ptr<Shader> Find(const std::string& name);
    /// Parses shader text; `file` names it in messages. nullptr with `error` set when malformed.
    static std::shared_ptr<Shader> FromSource(const std::string& file, const std::string& text, std::string* error = nullptr);
    /// Forgets the cache of Find (tests, asset reloads).
    static void ClearCache();

    /// Ids for property names, the same for the whole run.
    static int PropertyToID(const std::string& name);
    static const std::string& IDToName(int id);

    /// Values every shader sees unless its material or renderer sets the name.
    static MaterialPropertyBlock& globals();
    static void SetGlobalTexture(const std::string& name, TextureRef t) { globals().SetTexture(name, t); }
    static void SetGlobalFloat(const std::string& name, float v) { globals().SetFloat(name, v); }
    static void SetGlobalColor(const std::string& name, ColorF v) { globals().SetColor(name, v); }
    static void SetGlobalVector(const std::string& name, Vec4 v) { globals().SetVector(name, v); }

    ~Shader();
    const std::string& name() const { return _name; }
    const std::string& file() const { return _file; }
    int passCount() const { return (int)_passes.size(); }
    const Pass& pass(int i) const { return _passes[i]; }
    bool opaque() const { return _opaque; }

    /// Compiles and links every pass (needs a GL context). False with `error` = "<file> pass N <stage>:
    /// <driver log>" (then "source s: <file>" per included file) and the same text logged once; later
    /// calls return the same result.
    bool Compile(std::string* error = nullptr);
    /// Binds a pass's program and its uniforms from the three layers (renderer block, material, globals;
    /// earlier wins; null layers are skipped). False when the pass does not compile.
    bool Bind(int pass, const MaterialPropertyBlock* layers[3], TextureRef mainTexture, const float objectToWorld[16]);

private:
    struct Program;
    Shader() = default;
    std::string _name, _file;
    bool _opaque = false;
    std::vector<Pass> _passes;
    std::vector<std::string> _sources;  // GLSL source-string number -> file: the shader file, then its includes
    std::vector<std::unique_ptr<Program>> _programs;  // one per pass, GL side
    uint64_t _generation = 0;                          // context the programs belong to
    bool _compileTried = false, _compileOk = false;
    std::string _compileError;
};
