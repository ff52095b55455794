/*
 * Turns shader text into passes, compiles them into GL programs and feeds those programs their
 * uniforms when drawing. FromSource needs no GL and stores complete stage sources; Compile builds
 * the programs from them, and Bind calls Compile itself, so the first draw triggers the build.
 * Property names become integer ids shared by the whole process, which is how a uniform found at
 * link time meets a value set in a property block. Programs belong to one GL context generation
 * and are rebuilt when it changes.
 */
#include "platform/render/Shader.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <sstream>
#include <unordered_map>
#include "platform/render/GpuResources.h"
#include "platform/render/Graphics.h"
#include "platform/render/ShaderAsset.h"
#include "platform/render/ShaderIncludes.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"

namespace {
// A two-way table: ids maps a name to its index in names. Both grow together and nothing is
// removed, so an id stays valid for the whole run.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
// A local static is built on the first call, so the cache is ready even when another file's static
// initialiser asks for a shader.
std::unordered_map<std::string, std::shared_ptr<Shader>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> c;
    return c;
}

// Matches the exact lower-case word; on an unknown word it returns false and leaves out untouched.
bool ParseBlend(const std::string& word, BlendMode& out) {
    static const std::pair<const char*, BlendMode> table[] = {{"off", BlendMode::Off},
                                                              {"alpha", BlendMode::Alpha},
                                                              {"premultiplied", BlendMode::Premultiplied},
                                                              {"additive", BlendMode::Additive},
                                                              {"additive_alpha", BlendMode::AdditiveAlpha}};
    for (auto& [name, mode] : table)
        if (word == name) {
            out = mode;
            return true;
        }
    return false;
}

// GLSL ES requires the version line to come first, which is why these strings lead the source.
// Fragment shaders have no default float precision, so theirs has to be declared.
const char* kVertexPrelude = "#version 300 es\nprecision highp float;\n";
const char* kFragmentPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

} // namespace

// The GL side of one pass. Engine uniforms get their own location fields, where -1 means the
// program does not use them and Bind skips them; the rest go into uniforms, keyed by property id.
struct Shader::Program {
    struct Uniform {
        int id;  // property id of the uniform's name (arrays without "[0]")
        GLint location;
        GLenum type;
        GLint size;
    };
    GLuint program = 0;
    std::vector<Uniform> uniforms;
    GLint objectToWorld = -1, matrixVP = -1, screenParams = -1, time = -1;
};

// The id is the table size before insertion: the first name gets 0, the second 1, and asking again
// returns the same number.
int Shader::PropertyToID(const std::string& name) {
    auto& n = Names();
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    int id = (int)n.names.size();
    n.names.push_back(name);
    n.ids.emplace(name, id);
    return id;
}

// Throws std::out_of_range for an id that PropertyToID has not handed out.
const std::string& Shader::IDToName(int id) { return Names().names.at((size_t)id); }

MaterialPropertyBlock& Shader::globals() {
    static MaterialPropertyBlock g;
    return g;
}

// ParseSections drives the line loop and calls back into two lambdas: directive changes the
// current pass and section, stage says where plain code goes. Once all lines are read, each pass
// is checked and its raw stage text is replaced by the full source for the driver.
std::shared_ptr<Shader> Shader::FromSource(const std::string& file, const std::string& text, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::shared_ptr<Shader> {
        if (error) *error = file + ":" + std::to_string(line) + ": " + why;
        return nullptr;
    };
    std::shared_ptr<Shader> s(new Shader());
    s->_file = file;
    std::string common;
    int commonLine = 0;
    enum { None, Common, Vertex, Fragment } section = None;
    // One pass exists from the start, so a file without a #pass line still has somewhere to put
    // its stages.
    std::vector<Pass> passes(1);
    ShaderIncludes includes(file);
    auto directive = [&](int lineNo, const std::string& word, const std::string& line, std::string& why) {
        std::istringstream words(line);
        std::string arg;
        // The first read takes the directive word and the second its argument. If there is no
        // argument, the directive word stays in arg, so a bare #blend or #queue is refused as
        // unknown.
        words >> arg >> arg;
        Pass& pass = passes.back();
        if (word == "#blend") {
            if (!ParseBlend(arg, pass.blend)) {
                why = "unknown blend mode '" + arg + "'";
                return ShaderAsset::Directive::Refused;
            }
        } else if (word == "#queue") {
            if (arg != "opaque" && arg != "transparent") {
                why = "unknown queue '" + arg + "'";
                return ShaderAsset::Directive::Refused;
            }
            s->_opaque = arg == "opaque";
        } else if (word == "#common") {
            section = Common;
            commonLine = lineNo + 1;
        } else if (word == "#pass") {
            // A #pass line adds a pass if the current one already has stage code, so a #pass at
            // the top of the file does not leave an empty pass 0.
            if (!pass.vertexSource.empty() || !pass.fragmentSource.empty()) passes.emplace_back();
            section = None;
        } else if (word == "#vertex") {
            section = Vertex;
            pass.vertexLine = lineNo + 1;
        } else if (word == "#fragment") {
            section = Fragment;
            pass.fragmentLine = lineNo + 1;
        } else {
            return ShaderAsset::Directive::NotMine;
        }
        return ShaderAsset::Directive::Handled;
    };
    // Asked again for each line, because adding a pass can move the vector's elements and leave an
    // older pointer dangling.
    auto stage = [&]() -> std::string* {
        Pass& pass = passes.back();
        return section == None ? nullptr : section == Common ? &common : section == Vertex ? &pass.vertexSource : &pass.fragmentSource;
    };
    int lineNo = 0;
    if (!ShaderAsset::ParseSections(file, text, "#common, #vertex or #fragment", includes, directive, stage, lineNo, error))
        return nullptr;
    // A missing stage is known only after the last line, so the message carries that line number.
    for (size_t i = 0; i < passes.size(); ++i) {
        if (passes[i].vertexSource.empty() || passes[i].fragmentSource.empty())
            return fail(lineNo, "pass " + std::to_string(i) + " needs both #vertex and #fragment");
        passes[i].vertexSource = ShaderAsset::StageSource(kVertexPrelude, common, commonLine, passes[i].vertexSource, passes[i].vertexLine);
        passes[i].fragmentSource = ShaderAsset::StageSource(kFragmentPrelude, common, commonLine, passes[i].fragmentSource, passes[i].fragmentLine);
    }
    s->_passes = std::move(passes);
    s->_sources = includes.TakeSources();
    auto slash = file.find_last_of('/');
    // Strips folder and extension: "shaders/glow.glsl" gives "glow".
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    s->_name = base.substr(0, base.rfind(".glsl"));
    return s;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    return ShaderAsset::Find(Cache(), name, ".glsl", "shader");
}

// Shaders still held elsewhere live on through their shared_ptr; the next Find reads the file
// again and returns a new object.
void Shader::ClearCache() { Cache().clear(); }

Shader::~Shader() {
    // In a new context the same numbers may name other programs, which a delete would destroy.
    if (_generation != Window::contextGeneration()) return;  // the context that owned them is gone
    for (auto& p : _programs)
        if (p && p->program) glDeleteProgram(p->program);
}

// Tries once per context generation and remembers the outcome, so a broken shader is not
// recompiled and logged on each draw. It is all or nothing: if one pass fails, no programs are
// kept.
bool Shader::Compile(std::string* error) {
    if (_generation != Window::contextGeneration()) {
        _programs.clear();  // names from a dead context
        _compileTried = false;
    }
    if (_compileTried) {
        if (error) *error = _compileError;
        return _compileOk;
    }
    _generation = Window::contextGeneration();
    _compileTried = true;
    _compileOk = false;
    for (size_t i = 0; i < _passes.size(); ++i) {
        std::string log;
        std::string where = _file + " pass " + std::to_string(i);
        GLuint vs = ShaderAsset::CompileStage(GL_VERTEX_SHADER, _passes[i].vertexSource, log);
        if (!vs) {
            _compileError = where + " vertex: " + log;
            break;
        }
        GLuint fs = ShaderAsset::CompileStage(GL_FRAGMENT_SHADER, _passes[i].fragmentSource, log);
        if (!fs) {
            glDeleteShader(vs);
            _compileError = where + " fragment: " + log;
            break;
        }
        auto prog = std::make_unique<Program>();
        prog->program = glCreateProgram();
        glAttachShader(prog->program, vs);
        glAttachShader(prog->program, fs);
        // Attribute locations take effect at link time, so they are set before Link. Fixed numbers
        // let one vertex layout serve all shaders.
        glBindAttribLocation(prog->program, 0, "a_position");
        glBindAttribLocation(prog->program, 1, "a_color");
        glBindAttribLocation(prog->program, 2, "a_uv");
        const bool linked = ShaderAsset::Link(prog->program, log);
        // GL only marks attached shaders for deletion here; they go away together with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        if (!linked) {
            glDeleteProgram(prog->program);
            _compileError = where + " link: " + log;
            break;
        }
        ShaderAsset::ForEachUniform(prog->program, [&](const char* name, GLint loc, GLenum type, GLint size) {
            std::string n = name;
            // GL reports an array as "_Points[0]"; cutting at the bracket gives "_Points", the
            // name under which a material sets it.
            if (auto b = n.find('['); b != std::string::npos) n.resize(b);
            if (n == "_ObjectToWorld") prog->objectToWorld = loc;
            else if (n == "_MatrixVP") prog->matrixVP = loc;
            else if (n == "_ScreenParams") prog->screenParams = loc;
            else if (n == "_Time") prog->time = loc;
            else prog->uniforms.push_back({PropertyToID(n), loc, type, size});
        });
        _programs.push_back(std::move(prog));
    }
    // Fewer programs than passes means the loop stopped early, so the passes that did link are
    // deleted too.
    if (_programs.size() != _passes.size()) {
        for (auto& p : _programs) glDeleteProgram(p->program);
        _programs.clear();
        ShaderAsset::AppendSources(_compileError, _sources);
        Log::Error("shader {}", _compileError);
        if (error) *error = _compileError;
        return false;
    }
    _compileError.clear();
    _compileOk = true;
    return true;
}

// Sets the program, then the engine uniforms, then the material values, and the blend mode last.
// It changes the current GL program, texture units and blend state and does not restore them.
bool Shader::Bind(int pass, const MaterialPropertyBlock* layers[3], TextureRef mainTexture, const float objectToWorld[16]) {
    if (pass < 0 || pass >= passCount() || !Compile()) return false;
    const Program& p = *_programs[(size_t)pass];
    glUseProgram(p.program);
    if (p.objectToWorld >= 0) glUniformMatrix4fv(p.objectToWorld, 1, GL_FALSE, objectToWorld);
    if (p.matrixVP >= 0) glUniformMatrix4fv(p.matrixVP, 1, GL_FALSE, Graphics::viewProjection().m);
    if (p.screenParams >= 0) {
        float w = (float)Graphics::targetWidth(), h = (float)Graphics::targetHeight();
        // A 200 by 100 target gives (200, 100, 1.005, 1.01).
        glUniform4f(p.screenParams, w, h, 1 + 1 / w, 1 + 1 / h);
    }
    if (p.time >= 0) glUniform4f(p.time, Time::time / 20, Time::time, Time::time * 2, Time::time * 3);
    static const int mainTexId = PropertyToID("_MainTex");
    int unit = 0;
    for (const auto& u : p.uniforms) {
        const MaterialPropertyBlock::Value* v = nullptr;
        // The search stops at the first layer that has the name, so a value there hides later
        // layers even if its kind does not suit the uniform.
        for (int l = 0; l < 3 && !v; ++l)
            if (layers[l]) v = layers[l]->Find(u.id);
        if (u.type == GL_SAMPLER_2D) {
            // A sampler takes its texture from the layers, then from mainTexture if it is
            // _MainTex, and otherwise gets the white texture. Units are handed out in uniform
            // order from 0.
            TextureRef t;
            if (v && std::holds_alternative<TextureRef>(*v)) t = std::get<TextureRef>(*v);
            if (!t && u.id == mainTexId) t = mainTexture;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, t ? GpuResources::Texture(t) : GpuResources::WhiteTexture());
            glUniform1i(u.location, unit++);
            continue;
        }
        if (!v) continue;  // unset values keep GL's default of zero
        switch (u.type) {
        case GL_FLOAT: {
            // An int is widened, so 3 becomes 3.0; other kinds give 0.
            float f = std::holds_alternative<float>(*v) ? std::get<float>(*v) : std::holds_alternative<int>(*v) ? (float)std::get<int>(*v) : 0.0f;
            glUniform1f(u.location, f);
            break;
        }
        case GL_INT:
        case GL_BOOL: {
            // A float is cut towards zero, so 2.7 becomes 2.
            int i = std::holds_alternative<int>(*v) ? std::get<int>(*v) : std::holds_alternative<float>(*v) ? (int)std::get<float>(*v) : 0;
            glUniform1i(u.location, i);
            break;
        }
        case GL_FLOAT_VEC4:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC2: {
            int n = u.type == GL_FLOAT_VEC4 ? 4 : u.type == GL_FLOAT_VEC3 ? 3 : 2;
            if (auto* arr = std::get_if<std::vector<Vec4>>(v)) {
                // Uploads no more than the shader declares or the block holds: 10 values for a
                // vec4[4] send 4.
                GLsizei count = (GLsizei)std::min<size_t>(arr->size(), (size_t)u.size);
                if (n == 4) glUniform4fv(u.location, count, &arr->data()->x);
                break;
            }
            // A colour fills x, y, z, w from r, g, b, a; smaller vectors take the leading
            // components, so a vec3 drops alpha.
            Vec4 q{};
            if (auto* c = std::get_if<ColorF>(v)) q = {c->r, c->g, c->b, c->a};
            else if (auto* vec = std::get_if<Vec4>(v)) q = *vec;
            if (n == 4) glUniform4f(u.location, q.x, q.y, q.z, q.w);
            else if (n == 3) glUniform3f(u.location, q.x, q.y, q.z);
            else glUniform2f(u.location, q.x, q.y);
            break;
        }
        default: break;  // matrices and other types have no property kind
        }
    }
    Graphics::ApplyBlend(_passes[(size_t)pass].blend);
    return true;
}
