#pragma once

class SpriteRenderer;
class Transform;

namespace Utils {
/// A new object "clone" under `parent` showing what `src` shows.
SpriteRenderer* CreateSpriteClone(const SpriteRenderer& src, Transform* parent);
} // namespace Utils
