/*
 * Ties each interface component class to the name that scene and screen files use for it, with one
 * registry call per type.
 */
#include "platform/ui/UiComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "platform/ui/Animator.h"

void RegisterUiComponents() {
    // The string is separate from the C++ class name: renaming a class leaves files readable as
    // long as its string stays. Graphic, the base of Image, RawImage, Text and UiParticles, has no
    // entry of its own here.
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Popup>("Popup");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<UiParticles>("UiParticles");
}
