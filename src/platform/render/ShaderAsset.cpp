/*
 * Turns sectioned shader text into GL objects for the loaders built on it. Text from Read goes
 * through ParseSections, which sorts lines into the loader's own section strings; StageSource then
 * joins those into one source per stage for CompileStage, and Link finishes the program. Nothing
 * is kept between calls: section state belongs to the caller, and errors come back through string
 * parameters, except in Read, which logs them itself.
 */
#include "platform/render/ShaderAsset.h"
#include <epoxy/gl.h>
#include <algorithm>
#include <sstream>
#include "platform/render/ShaderIncludes.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace {
// GL's reported length counts the closing NUL, so a 12-character log gives 13 and is cut back to
// 12. The buffer holds at least one byte, and an object without a log gives an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint len = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::string log((size_t)std::max(len, 1), '\0');
    if (program) glGetProgramInfoLog(object, len, nullptr, log.data());
    else glGetShaderInfoLog(object, len, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}
} // namespace

bool ShaderAsset::Read(const char* kind, const std::string& name, const char* extension, std::string& path, std::string& text) {
    path = Assets::Path("shaders/" + name + extension);
    std::string error;
    if (!Files::ReadAll(path, text, &error, Files::kMaxShaderBytes)) {
        Log::Error("{} {}: cannot read {}", kind, name, error);
        return false;
    }
    return true;
}

bool ShaderAsset::ParseSections(const std::string& file, const std::string& text, const std::string& sections,
                                ShaderIncludes& includes, const DirectiveHandler& directive,
                                const std::function<std::string*()>& section, int& lines, std::string* error) {
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = file + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    std::istringstream in(text);
    std::string line;
    lines = 0;
    while (std::getline(in, line)) {
        const int lineNo = ++lines;
        std::istringstream words(line);
        std::string word, why;
        words >> word;
        // The handler goes first so that it can claim a line before the shared rules see it. The
        // section is asked for anew on each remaining line, because a handled directive may have
        // switched it.
        const Directive taken = directive(lineNo, word, line, why);
        if (taken == Directive::Refused) return fail(lineNo, why);
        if (taken == Directive::Handled) continue;
        std::string* target = section();
        if (word == "#version") {
            return fail(lineNo, "#version is added by the loader");
        } else if (word == "#include") {
            if (!target) return fail(lineNo, "#include outside " + sections);
            std::string name;
            if (!ShaderIncludes::IncludeName(line, name)) return fail(lineNo, "#include needs a file name in double quotes");
            if (!includes.Splice(lineNo, name, *target, why)) {
                // Splice's message already names the file and line at fault, which may be inside
                // an included file, so it bypasses `fail`.
                if (error) *error = why;
                return false;
            }
        } else if (!target) {
            // Before the first section only blank lines and lines starting with `//` in column one
            // pass; an indented `//` counts as code.
            if (line.find_first_not_of(" \t\r") != std::string::npos && line.rfind("//", 0) != 0)
                return fail(lineNo, "code outside " + sections);
        } else {
            *target += line;
            *target += '\n';
        }
    }
    return true;
}

// The prelude comes first because GLSL wants `#version` ahead of everything else, and must end in
// a newline since `#line` needs its own line. With `bodyLine` 12, an error in the body's third
// line is reported as 0:14.
std::string ShaderAsset::StageSource(const char* prelude, const std::string& common, int commonLine,
                                     const std::string& body, int bodyLine) {
    std::string s = prelude;
    if (!common.empty()) s += ShaderIncludes::LineDirective(commonLine, 0) + common;
    s += ShaderIncludes::LineDirective(bodyLine, 0) + body;
    return s;
}

// The caller owns the returned shader object; `log` is written only on failure.
unsigned ShaderAsset::CompileStage(unsigned stage, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool ShaderAsset::Link(unsigned program, std::string& log) {
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) log = InfoLog(program, true);
    return ok != 0;
}

void ShaderAsset::ForEachUniform(unsigned program,
                                 const std::function<void(const char*, int, unsigned, int)>& uniform) {
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, (GLuint)u, sizeof name, nullptr, &size, &type, name);
        // GL reports an array under the name of its first element, such as `weights[0]`, and the
        // callback gets it in that form. The name lives in a local buffer, so a callback must copy
        // it to keep it.
        const GLint location = glGetUniformLocation(program, name);
        if (location >= 0) uniform(name, location, type, size);
    }
}

void ShaderAsset::AppendSources(std::string& error, const std::vector<std::string>& sources) {
    // Starts at 1 because source 0 is the shader file itself.
    for (size_t i = 1; i < sources.size(); ++i) {
        if (!error.empty() && error.back() != '\n') error += '\n';
        error += "source " + std::to_string(i) + ": " + sources[i];
    }
}
