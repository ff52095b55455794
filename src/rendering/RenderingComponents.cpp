/*
 * Binds each liquid renderer and effect class to the string scene files use for it. The string is
 * independent of the C++ name: a class can be renamed freely while its string stays, but changing
 * the string cuts off scenes that use it. Register before loading such scenes.
 */
#include "rendering/RenderingComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "rendering/BackgroundWithPattern.h"
#include "rendering/CameraEffects.h"
#include "rendering/FluidDistanceFieldRenderer.h"
#include "rendering/FluidGPULineRenderer.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSpritesRenderer.h"
#include "rendering/GaussianBlur.h"
#include "rendering/HiddenSprite.h"
#include "rendering/RetroTV.h"

void RegisterRenderingComponents() {
    ComponentRegistry::Register<FluidDistanceFieldRenderer>("FluidDistanceFieldRenderer");
    ComponentRegistry::Register<FluidQuad>("FluidQuad");
    ComponentRegistry::Register<FluidSpritesRenderer>("FluidSpritesRenderer");
    ComponentRegistry::Register<FluidGPULineRenderer>("FluidGPULineRenderer");
    ComponentRegistry::Register<GaussianBlur>("GaussianBlur");
    ComponentRegistry::Register<BackgroundWithPattern>("BackgroundWithPattern");
    ComponentRegistry::Register<HiddenSprite>("HiddenSprite");
    ComponentRegistry::Register<RetroTV>("RetroTV");
    ComponentRegistry::Register<CameraEffects>("CameraEffects");
}
