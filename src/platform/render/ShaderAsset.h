#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/runtime/Log.h"

class ShaderIncludes;

/// What the graphics and compute shader loaders share: reading an asset from the shaders folder, the
/// line loop of their section formats, and compiling and linking with the driver's log.
class ShaderAsset {
public:
    /// How a loader took a line it was offered.
    enum class Directive { Handled, NotMine, Refused };
    /// Offered every line first: (line number, first word, whole line, why) -> Refused with `why` set.
    using DirectiveHandler = std::function<Directive(int, const std::string&, const std::string&, std::string&)>;

    /// Reads `assets/shaders/<name><extension>` into `text`; false with "<kind> <name>: cannot read
    /// <path>" logged.
    static bool Read(const char* kind, const std::string& name, const char* extension, std::string& path, std::string& text);

    /// The asset `name` from `cache`, else read and parsed by `T::FromSource` and kept; nullptr with a
    /// log line naming the file when it is missing or malformed.
    template <class T>
    static std::shared_ptr<T> Find(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& name,
                                   const char* extension, const char* kind) {
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        std::string path, text, error;
        if (!Read(kind, name, extension, path, text)) return nullptr;
        auto shader = T::FromSource(path, text, &error);
        if (!shader) {
            Log::Error("{} {}", kind, error);
            return nullptr;
        }
        cache.emplace(name, shader);
        return shader;
    }

    /// Reads `text` line by line: the loader's `directive` handler sees each line first; then `#version`
    /// is refused, `#include` is spliced into the current section and other lines are appended to it.
    /// `section()` is the current section's text, nullptr before the first; code there is refused.
    /// `sections` lists the section directives for messages ("#common or #kernel"). `lines` is the number
    /// of lines read. False with `error` = "<file>:<line>: why".
    static bool ParseSections(const std::string& file, const std::string& text, const std::string& sections,
                              ShaderIncludes& includes, const DirectiveHandler& directive,
                              const std::function<std::string*()>& section, int& lines, std::string* error);

    /// A stage's code as the driver gets it: the prelude, then the common code and the stage's own, each
    /// numbered from its line in the shader file.
    static std::string StageSource(const char* prelude, const std::string& common, int commonLine,
                                   const std::string& body, int bodyLine);

    /// A compiled shader object of GL type `stage`, or 0 with the driver's log in `log` (nothing kept).
    static unsigned CompileStage(unsigned stage, const std::string& source, std::string& log);
    /// Links `program` (its stages attached); false with the driver's log in `log`.
    static bool Link(unsigned program, std::string& log);
    /// Calls `uniform(name, location, GL type, array size)` for each active uniform of a linked `program`
    /// that has a location (members of blocks have none).
    static void ForEachUniform(unsigned program,
                               const std::function<void(const char*, int, unsigned, int)>& uniform);
    /// Appends "source s: <file>" for each included file to a compile error, one a line.
    static void AppendSources(std::string& error, const std::vector<std::string>& sources);
};
