#pragma once
#include <string>

class EditorDocument;

/// The assets folder as it would be with the level being edited saved into it, made in a scratch folder
/// (links to everything else): playing and checking the level exactly as the game would, by its name,
/// without writing into the working copy before the designer saves. Removed with the object.
class ScratchAssets {
public:
    ScratchAssets() = default;
    ~ScratchAssets();
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    /// Writes the document's level and solution into the scratch folder (made on the first call).
    bool Write(const EditorDocument& document, std::string& error);
    const std::string& root() const { return _root; }

    /// While it lives, the game reads its assets from the scratch folder.
    class Use {
    public:
        explicit Use(const ScratchAssets& scratch);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        std::string _previous;
    };

private:
    std::string _root;
};
