/*
 * Answers size queries from whichever pointer is set, Texture2D first, with 0 for an empty
 * reference.
 */
#include "platform/render/TextureRef.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

int TextureRef::width() const { return texture2D ? texture2D->width() : renderTexture ? renderTexture->width() : 0; }
int TextureRef::height() const { return texture2D ? texture2D->height() : renderTexture ? renderTexture->height() : 0; }
