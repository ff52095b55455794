#pragma once

class Image;
struct Skin;

/// The pictures of skins in cells, chests, gifts and pop-ups: a small splash of liquid drawn with the skin
/// itself, made once per skin. Without a GL context (headless tests) the skin's own icon is used.
class SkinIcons {
public:
    static void Apply(const Skin& skin, Image& image);
    /// Forgets the pictures (the GL context went away).
    static void Clear();
};
