/*
 * Expands `#include` lines recursively into one text while keeping driver messages traceable to
 * the file that wrote each line. Splice enters at source 0 and SpliceFrom calls itself for nested
 * includes. Two lists carry the state: `_sources` only grows and gives files their numbers, while
 * `_open` is the stack of files being expanded. A failure leaves `_open` and the target half done,
 * so parsing has to stop there.
 */
#include "platform/render/ShaderIncludes.h"
#include <algorithm>
#include <filesystem>
#include <sstream>
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace {
// The loaders' own directives: they shape the shader file, so an included file (stage code only) may
// not use them.
bool IsLoaderDirective(const std::string& word) {
    for (const char* d : {"#blend", "#queue", "#common", "#pass", "#vertex", "#fragment", "#kernel", "#version"})
        if (word == d) return true;
    return false;
}

// Cycles and source numbers are found by comparing path strings, so `shaders/x/../a.glsl` and
// `shaders/a.glsl` must become the same text. Symbolic links are not resolved.
std::string NormalPath(const std::string& path) { return std::filesystem::path(path).lexically_normal().generic_string(); }
} // namespace

ShaderIncludes::ShaderIncludes(const std::string& file) {
    _sources.push_back(file);
    _open.push_back(NormalPath(file));
}

// GLSL ES `#line n s` numbers the following line n of source string s (0 = the shader file).
std::string ShaderIncludes::LineDirective(int line, int source) {
    return "#line " + std::to_string(line) + " " + std::to_string(source) + "\n";
}

bool ShaderIncludes::IncludeName(const std::string& line, std::string& name) {
    const size_t open = line.find('"');
    // A missing opening quote carries npos into `close`, so one test below covers either quote
    // missing. For `#include "noise.glsl"` the quotes are at 9 and 20, giving 10 characters from
    // position 10.
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos || close == open + 1) return false;
    if (line.find_first_not_of(" \t\r", close + 1) != std::string::npos) return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

bool ShaderIncludes::Splice(int line, const std::string& name, std::string& target, std::string& error) {
    return SpliceFrom(0, line, name, target, error);
}

bool ShaderIncludes::SpliceFrom(int from, int line, const std::string& name, std::string& target, std::string& error) {
    auto fail = [&](const std::string& file, int at, const std::string& why) {
        error = file + ":" + std::to_string(at) + ": " + why;
        return false;
    };
    const std::string includer = _sources[(size_t)from];
    const std::string path = NormalPath(Assets::Path("shaders/" + name));
    // Only files still open make a cycle; including one again after it has closed splices its text
    // a second time. If a includes b and b includes a, the message shows a -> b -> a.
    if (auto cycle = std::find(_open.begin(), _open.end(), path); cycle != _open.end()) {
        std::string chain;
        for (auto it = cycle; it != _open.end(); ++it) chain += *it + " -> ";
        return fail(includer, line, "include cycle " + chain + path);
    }
    std::string whole, readError;
    if (!Files::ReadAll(path, whole, &readError, Files::kMaxShaderBytes))
        return fail(includer, line, "cannot read included file " + readError);
    std::istringstream f(whole);
    auto known = std::find(_sources.begin(), _sources.end(), path);
    // Worked out before the push_back, which may invalidate `known`. A file seen before keeps its
    // old number.
    const int index = (int)(known - _sources.begin());
    if (known == _sources.end()) _sources.push_back(path);
    _open.push_back(path);
    target += LineDirective(1, index);
    std::string text;
    int lineNo = 0;
    while (std::getline(f, text)) {
        ++lineNo;
        std::istringstream words(text);
        std::string directive;
        words >> directive;
        if (directive == "#include") {
            std::string inner;
            if (!IncludeName(text, inner)) return fail(path, lineNo, "#include needs a file name in double quotes");
            if (!SpliceFrom(index, lineNo, inner, target, error)) return false;
        } else if (IsLoaderDirective(directive)) {
            return fail(path, lineNo, directive + " belongs in the shader file, not in an included one");
        } else {
            target += text;
            target += '\n';
        }
    }
    _open.pop_back();
    target += LineDirective(line + 1, from);
    return true;
}
