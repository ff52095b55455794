/*
 * Looks up the RectTransform afresh on each call and reads the fields that graphics have in
 * common.
 */
#include "platform/ui/Graphic.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::ReadGraphicFields(FieldReader& f) {
    f.Read("color", color);
    f.Read("raycastTarget", raycastTarget);
}
