#include "RenderFixture.h"
#include "platform/system/Assets.h"

namespace {
// Points Assets at tests/data/shader_includes while alive, so includes resolve in its shaders/ folder.
class IncludeAssets {
public:
    IncludeAssets() : _root(Assets::Root()) { Assets::SetRoot(POURLINE_TEST_DATA_DIR "/shader_includes"); }
    ~IncludeAssets() { Assets::SetRoot(_root); }

private:
    std::string _root;
};

std::string IncludeDir() { return Assets::Path("shaders/include/"); }

// A fragment stage that includes `name` on line 4 of the file, then has `body` on lines 5 and on.
std::string WithFragmentInclude(const std::string& name, const std::string& body) {
    return "#vertex\nvoid main() { gl_Position = vec4(0.0); }\n#fragment\n#include \"" + name + "\"\n" + body;
}

// Parses and compiles `text`; the error of whichever step failed, empty when both worked.
std::string CompileError(const std::string& text) {
    std::string error;
    auto shader = Shader::FromSource("main.glsl", text, &error);
    if (!shader) return "parse: " + error;
    Log::SetQuiet(true);
    bool ok = shader->Compile(&error);
    Log::SetQuiet(false);
    return ok ? "" : error;
}
} // namespace

using ShaderIncludeTest = RenderFixture;

// Parsing needs no GL, so these run wherever the tests do.
TEST(ShaderIncludeRefusalTest, MissingFilesCyclesAndMisplacedIncludesAreRefusedWithFileAndLine) {
    IncludeAssets assets;
    const std::string dir = IncludeDir();
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {WithFragmentInclude("include/Missing.glsl", "out vec4 c;\n"),
         "main.glsl:4: cannot read included file " + dir + "Missing.glsl"},
        // CycleA includes CycleB, whose line 2 includes CycleA again.
        {WithFragmentInclude("include/CycleA.glsl", "out vec4 c;\n"),
         dir + "CycleB.glsl:2: include cycle " + dir + "CycleA.glsl -> " + dir + "CycleB.glsl -> " + dir + "CycleA.glsl"},
        {WithFragmentInclude("include/Stage.glsl", "out vec4 c;\n"),
         dir + "Stage.glsl:1: #fragment belongs in the shader file"},
        {"#include \"include/Tint.glsl\"\n#vertex\nvoid main() {}\n#fragment\nvoid main() {}\n",
         "main.glsl:1: #include outside #common, #vertex or #fragment"},
        {"#vertex\nvoid main() {}\n#fragment\n#include include/Tint.glsl\nvoid main() {}\n",
         "main.glsl:4: #include needs a file name in double quotes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Shader::FromSource("main.glsl", c.text, &error), nullptr) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected: " << c.expected << "\ngot: " << error;
    }
}

TEST_F(ShaderIncludeTest, NestedIncludesAreSplicedAndCompile) {
    IncludeAssets assets;
    // Nested.glsl includes Tint.glsl, which declares _Color.
    EXPECT_EQ(CompileError(WithFragmentInclude("include/Nested.glsl", "out vec4 c;\nvoid main() { c = _Color; }\n")), "");
}

TEST_F(ShaderIncludeTest, DriverErrorsPointAtTheLineOfTheFileThatHasIt) {
    IncludeAssets assets;
    // Mesa writes "<source string>:<line>(<column>)": the included file is source 1 and named in the error.
    std::string inInclude = CompileError(
        WithFragmentInclude("include/Broken.glsl", "out vec4 c;\nvoid main() { c = vec4(Broken()); }\n"));
    EXPECT_NE(inInclude.find("main.glsl pass 0 fragment"), std::string::npos) << inInclude;
    EXPECT_NE(inInclude.find("1:2("), std::string::npos) << inInclude;
    EXPECT_NE(inInclude.find("source 1: " + IncludeDir() + "Broken.glsl"), std::string::npos) << inInclude;

    // After an include (two levels deep) the shader file's own numbering resumes: the error is on line 6.
    std::string afterInclude = CompileError(
        WithFragmentInclude("include/Nested.glsl", "out vec4 c;\nvoid main() { c = undeclaredInShader; }\n"));
    EXPECT_NE(afterInclude.find("0:6("), std::string::npos) << afterInclude;
    EXPECT_NE(afterInclude.find("source 2: " + IncludeDir() + "Tint.glsl"), std::string::npos) << afterInclude;
}
