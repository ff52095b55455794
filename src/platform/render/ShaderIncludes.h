#pragma once
#include <string>
#include <vector>

/// The `#include "name.glsl"` splicing shared by the shader loaders. Every file is its own GLSL source
/// string, numbered in order of first use (0 = the shader file itself), so the driver's "s:n" points at
/// line n of the file that wrote it. Included files hold stage code and further #include lines only;
/// a missing file or a cycle refuses the shader.
class ShaderIncludes {
public:
    /// `file` is the shader file (source string 0).
    explicit ShaderIncludes(const std::string& file);

    /// Appends the file `name` (relative to the shaders folder), with its own includes spliced, to
    /// `target`; the `#include` was line `line` of the shader file. False with `error` = "<file>:<line>: why".
    bool Splice(int line, const std::string& name, std::string& target, std::string& error);

    /// The name in an `#include "name"` line; false when it is not in double quotes or text follows it.
    static bool IncludeName(const std::string& line, std::string& name);
    /// `#line n s`: the following line is line n of source string s.
    static std::string LineDirective(int line, int source);
    /// Source string number -> file: the shader file, then its includes (taken once parsing is done).
    std::vector<std::string> TakeSources() { return std::move(_sources); }

private:
    bool SpliceFrom(int from, int line, const std::string& name, std::string& target, std::string& error);
    std::vector<std::string> _sources;
    std::vector<std::string> _open;  // files being spliced, outermost first; a repeat is a cycle
};
