#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

/// Whole-file reads and writes. Failures return false and, when asked, a message naming the file.
class Files {
public:
    /// The most bytes read from each kind of file, far above the largest that ships (screens 60 KB, shaders
    /// 13 KB, levels and replays under 10 KB, pictures under 5 KB): a file past its cap is damaged or is not
    /// one of ours, and refusing it keeps an endless stream from filling memory. All the caps live here.
    static constexpr size_t kMaxSceneBytes = 64u << 20;     ///< levels, scenes and screens
    static constexpr size_t kMaxAnimationBytes = 8u << 20;  ///< animation controllers (*.anim.json)
    static constexpr size_t kMaxSettingsBytes = 8u << 20;   ///< settings, sounds, skins, kit, remote config, texts
    static constexpr size_t kMaxShaderBytes = 1u << 20;     ///< each shader file and each included one
    static constexpr size_t kMaxReplayBytes = 64u << 20;    ///< solution files (--replay)
    static constexpr size_t kMaxPictureBytes = 32u << 20;   ///< SVG and PNG pictures
    static constexpr size_t kMaxSoundBytes = 64u << 20;     ///< sound files
    static constexpr size_t kMaxProgressBytes = 16u << 20;  ///< the progress file (game.gd) and its notes
    static constexpr size_t kMaxLogBytes = 16u << 20;       ///< pourline.log grows to this, then starts afresh
    static constexpr size_t kMaxOtherBytes = 64u << 20;     ///< any other file (tests, tools)

    /// Reads a regular file only: a folder, a FIFO or a device is refused before it is opened (a FIFO
    /// would block, a device may never end), and a file larger than `maxBytes` is refused with its size
    /// before anything is read.
    static bool ReadAll(const std::string& path, std::string& out, std::string* error = nullptr,
                        size_t maxBytes = kMaxOtherBytes);
    static bool WriteAll(const std::string& path, const std::string& data, std::string* error = nullptr);
    static bool Exists(const std::string& path);
    /// Empty when `path` is a regular file (or is missing, when `missingOk`), else why it cannot be read as
    /// one, naming it.
    static std::string NotARegularFile(const std::string& path, bool missingOk = false);
};
