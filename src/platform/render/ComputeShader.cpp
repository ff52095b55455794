/*
 * Turns a sectioned compute asset into one GL program per kernel and runs them. FromSource parses
 * the text into Kernel records without touching GL; Compile builds the programs and Dispatch calls
 * it first, so parsing can happen before a context exists. The setters only store values by name,
 * and BindResources matches them against the blocks and uniforms found at link time, just before
 * each dispatch. The outcome of Compile, good or bad, is held until the context generation
 * changes.
 */
#include "platform/render/ComputeShader.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <set>
#include <sstream>
#include "platform/render/ComputeBuffer.h"
#include "platform/render/GpuResources.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShaderAsset.h"
#include "platform/render/ShaderIncludes.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Window.h"

namespace {
// GLSL ES wants #version ahead of all other code, so this has to lead the source. image2D has no
// default precision in ES, so a kernel could not declare one unqualified without the line here.
const char* kPrelude =
    "#version 310 es\nprecision highp float;\nprecision highp int;\nprecision highp image2D;\n"
    "precision highp sampler2D;\n";

std::unordered_map<std::string, std::shared_ptr<ComputeShader>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<ComputeShader>> c;
    return c;
}

// The image format a render texture is stored in (random-write textures have immutable storage).
GLenum ImageFormat(const RenderTexture& t) {
    return t.format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8;
}

bool IsImage(GLenum type) {
    return type == GL_IMAGE_2D || type == GL_INT_IMAGE_2D || type == GL_UNSIGNED_INT_IMAGE_2D;
}
} // namespace

// One kernel's source, its program with the uniforms and blocks found in it, and what callers
// bound by name. The type is complete only in this file, so ~ComputeShader has to be defined here
// too: unique_ptr needs the full type to delete it.
struct ComputeShader::Kernel {
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
        GLint unit;  // images: the unit the code declares
    };
    struct Block {
        std::string name;
        GLint binding;
    };
    std::string name;
    std::string source;
    GLuint program = 0;
    std::vector<Uniform> uniforms;
    std::vector<Block> blocks;
    // Not owned: a buffer set here must outlive the dispatches that use it.
    std::unordered_map<std::string, ComputeBuffer*> buffers;
    std::unordered_map<std::string, TextureRef> textures;
    std::set<std::string> reported;  // causes of refused dispatches already logged
};

bool ComputeShader::Supported() {
    // epoxy reports the version as major times ten plus minor, so 31 means 3.1. The context test
    // comes first because the epoxy queries need a current context.
    return Window::contextAlive() && !epoxy_is_desktop_gl() && epoxy_gl_version() >= 31;
}

std::shared_ptr<ComputeShader> ComputeShader::FromSource(const std::string& file, const std::string& text, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::shared_ptr<ComputeShader> {
        if (error) *error = file + ":" + std::to_string(line) + ": " + why;
        return nullptr;
    };
    std::shared_ptr<ComputeShader> s(new ComputeShader());
    s->_file = file;
    ShaderIncludes includes(file);
    std::string common;
    int commonLine = 0;
    struct Section {
        std::string name, code;
        int line;
    };
    std::vector<Section> kernels;
    enum { None, Common, InKernel } section = None;
    auto directive = [&](int lineNo, const std::string& word, const std::string& line, std::string& why) {
        if (word == "#common") {
            section = Common;
            commonLine = lineNo + 1;
            return ShaderAsset::Directive::Handled;
        }
        if (word != "#kernel") return ShaderAsset::Directive::NotMine;
        std::istringstream words(line);
        std::string arg, extra;
        // The first read takes the directive word itself and the second overwrites it with the
        // name, so "#kernel Blur fast" leaves "fast" in extra and is refused.
        words >> arg >> arg >> extra;
        if (arg.empty() || !extra.empty()) {
            why = "#kernel needs one kernel name";
            return ShaderAsset::Directive::Refused;
        }
        for (const Section& k : kernels)
            if (k.name == arg) {
                why = "kernel \"" + arg + "\" is defined twice";
                return ShaderAsset::Directive::Refused;
            }
        kernels.push_back({arg, "", lineNo + 1});
        section = InKernel;
        return ShaderAsset::Directive::Handled;
    };
    // Where the current section's text goes, or null before the first section. It is looked up
    // afresh on each call, since adding a kernel can reallocate the vector and move its strings.
    auto target = [&]() -> std::string* {
        return section == None ? nullptr : section == Common ? &common : &kernels.back().code;
    };
    int lineNo = 0;
    if (!ShaderAsset::ParseSections(file, text, "#common or #kernel", includes, directive, target, lineNo, error))
        return nullptr;
    if (kernels.empty()) return fail(lineNo, "no #kernel");
    for (Section& k : kernels) {
        auto kernel = std::make_unique<Kernel>();
        kernel->name = k.name;
        kernel->source = ShaderAsset::StageSource(kPrelude, common, commonLine, k.code, k.line);
        s->_kernels.push_back(std::move(kernel));
    }
    s->_sources = includes.TakeSources();
    return s;
}

std::shared_ptr<ComputeShader> ComputeShader::Find(const std::string& name) {
    return ShaderAsset::Find(Cache(), name, ".compute", "compute shader");
}

// Drops only the cache's references; a shader still held elsewhere stays alive and keeps its
// programs.
void ComputeShader::ClearCache() { Cache().clear(); }

ComputeShader::~ComputeShader() {
    // Programs die with the context that linked them, so under another generation or without a
    // context there is nothing to delete.
    if (_generation != Window::contextGeneration() || !Window::contextAlive()) return;
    for (auto& k : _kernels)
        if (k->program) glDeleteProgram(k->program);
}

int ComputeShader::FindKernel(const std::string& name) const {
    for (size_t i = 0; i < _kernels.size(); ++i)
        if (_kernels[i]->name == name) return (int)i;
    Log::Error("compute shader {}: no kernel \"{}\"", _file, name);
    return -1;
}

bool ComputeShader::HasKernel(const std::string& name) const {
    return std::any_of(_kernels.begin(), _kernels.end(), [&](const auto& k) { return k->name == name; });
}

const std::string& ComputeShader::KernelName(int kernel) const { return _kernels.at((size_t)kernel)->name; }
const std::string& ComputeShader::KernelSource(int kernel) const { return _kernels.at((size_t)kernel)->source; }

// All or nothing: the first kernel that fails stops the loop, and the cleanup below deletes the
// programs already made. The outcome is remembered, so repeated dispatches of a broken shader
// neither compile nor log again in the same context.
bool ComputeShader::Compile(std::string* error) {
    if (_generation != Window::contextGeneration()) {
        for (auto& k : _kernels) k->program = 0;  // names from a dead context
        _compileTried = false;
    }
    if (_compileTried) {
        if (error) *error = _compileError;
        return _compileOk;
    }
    _generation = Window::contextGeneration();
    _compileTried = true;
    _compileOk = false;
    _compileError.clear();
    if (!Supported()) {
        _compileError = _file + ": compute shaders need an OpenGL ES 3.1 context";
    } else {
        for (auto& k : _kernels) {
            const std::string where = _file + " kernel " + k->name;
            std::string log;
            GLuint cs = ShaderAsset::CompileStage(GL_COMPUTE_SHADER, k->source, log);
            if (!cs) {
                // The file and kernel prefix keeps _compileError non-empty even if the driver's
                // log is empty; the test after the loop relies on that to detect failure.
                _compileError = where + ": " + log;
                break;
            }
            k->program = glCreateProgram();
            glAttachShader(k->program, cs);
            const bool linked = ShaderAsset::Link(k->program, log);
            // The shader is still attached, so GL frees it only when the program is deleted.
            glDeleteShader(cs);
            if (!linked) {
                _compileError = where + " link: " + log;
                break;
            }
            ShaderAsset::ForEachUniform(k->program, [&](const char* name, GLint loc, GLenum type, GLint) {
                GLint unit = -1;
                // ES does not let glUniform1i set an image unit; the layout binding in the
                // kernel's code fixes it, so it is read back here.
                if (IsImage(type)) glGetUniformiv(k->program, loc, &unit);
                k->uniforms.push_back({name, loc, type, unit});
            });
            GLint blocks = 0;
            glGetProgramInterfaceiv(k->program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
            for (GLint b = 0; b < blocks; ++b) {
                char name[256];
                glGetProgramResourceName(k->program, GL_SHADER_STORAGE_BLOCK, (GLuint)b, sizeof name, nullptr, name);
                const GLenum prop = GL_BUFFER_BINDING;
                GLint binding = 0;
                glGetProgramResourceiv(k->program, GL_SHADER_STORAGE_BLOCK, (GLuint)b, 1, &prop, 1, nullptr, &binding);
                k->blocks.push_back({name, binding});
            }
        }
    }
    if (!_compileError.empty()) {
        for (auto& k : _kernels) {
            if (k->program) glDeleteProgram(k->program);
            k->program = 0;
            k->uniforms.clear();
            k->blocks.clear();
        }
        ShaderAsset::AppendSources(_compileError, _sources);
        Log::Error("compute shader {}", _compileError);
        if (error) *error = _compileError;
        return false;
    }
    _compileOk = true;
    return true;
}

void ComputeShader::SetBuffer(int kernel, const std::string& name, ComputeBuffer* buffer) {
    if (kernel < 0 || kernel >= kernelCount()) return;
    _kernels[(size_t)kernel]->buffers[name] = buffer;
}

void ComputeShader::SetTexture(int kernel, const std::string& name, TextureRef texture) {
    if (kernel < 0 || kernel >= kernelCount()) return;
    _kernels[(size_t)kernel]->textures[name] = texture;
}

// Expects the kernel's program to be current, because the glUniform calls write to it. It stops at
// the first missing resource, so bindings made before that stay in place although nothing is
// dispatched.
bool ComputeShader::BindResources(Kernel& k) {
    auto refuse = [&](const std::string& why) {
        // insert tells whether the cause is new, so a kernel dispatched every frame with the same
        // buffer missing logs one line, not one per frame.
        if (k.reported.insert(why).second) Log::Error("compute shader {} kernel {}: {}", _file, k.name, why);
        return false;
    };
    for (const auto& b : k.blocks) {
        auto it = k.buffers.find(b.name);
        if (it == k.buffers.end() || !it->second) return refuse("buffer \"" + b.name + "\" is not set");
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, (GLuint)b.binding, it->second->buffer());
    }
    int samplerUnit = 0;
    for (const auto& u : k.uniforms) {
        if (IsImage(u.type)) {
            auto it = k.textures.find(u.name);
            if (it == k.textures.end() || !it->second.renderTexture)
                return refuse("image \"" + u.name + "\" needs a render texture");
            RenderTexture& t = *it->second.renderTexture;
            if (!t.enableRandomWrite) return refuse("render texture for \"" + u.name + "\" has no random write");
            glBindImageTexture((GLuint)u.unit, t.colorTexture(), 0, GL_FALSE, 0, GL_READ_WRITE, ImageFormat(t));
            continue;
        }
        if (u.type == GL_SAMPLER_2D) {
            auto it = k.textures.find(u.name);
            const TextureRef t = it == k.textures.end() ? TextureRef{} : it->second;
            // The unit is selected before the texture is fetched, because GpuResources may upload
            // at that point and binds on the active unit. Samplers take units 0, 1, 2 and so on in
            // uniform order, and one with nothing set reads white.
            glActiveTexture(GL_TEXTURE0 + samplerUnit);
            glBindTexture(GL_TEXTURE_2D, t ? GpuResources::Texture(t) : GpuResources::WhiteTexture());
            glUniform1i(u.location, samplerUnit++);
            continue;
        }
        auto it = _values.find(u.name);
        if (it == _values.end()) continue;  // unset values keep GL's default of zero
        const Value& v = it->second;
        // Scalars convert between float and int: a stored 2.7 reaches an int uniform as 2, and a
        // bool arrives as the int 0 or 1 that SetBool stored.
        switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, std::holds_alternative<float>(v) ? std::get<float>(v) : std::holds_alternative<int>(v) ? (float)std::get<int>(v) : 0.0f); break;
        case GL_INT:
        case GL_BOOL: glUniform1i(u.location, std::holds_alternative<int>(v) ? std::get<int>(v) : std::holds_alternative<float>(v) ? (int)std::get<float>(v) : 0); break;
        case GL_UNSIGNED_INT: glUniform1ui(u.location, std::holds_alternative<int>(v) ? (GLuint)std::get<int>(v) : 0u); break;
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
            const Vec4 q = std::holds_alternative<Vec4>(v) ? std::get<Vec4>(v) : Vec4{};
            if (u.type == GL_FLOAT_VEC4) glUniform4f(u.location, q.x, q.y, q.z, q.w);
            else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, q.x, q.y, q.z);
            else glUniform2f(u.location, q.x, q.y);
            break;
        }
        default: break;
        }
    }
    return true;
}

bool ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
    if (kernel < 0 || kernel >= kernelCount()) {
        Log::Error("compute shader {}: dispatch of kernel index {} (it has {})", _file, kernel, kernelCount());
        return false;
    }
    if (!Compile()) return false;
    Kernel& k = *_kernels[(size_t)kernel];
    glUseProgram(k.program);
    if (!BindResources(k)) return false;
    // Negative counts become 0; a dispatch with a zero count does no work but still returns true.
    glDispatchCompute((GLuint)std::max(groupsX, 0), (GLuint)std::max(groupsY, 0), (GLuint)std::max(groupsZ, 0));
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    return true;
}
