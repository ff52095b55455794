#include "behaviours/Move.h"

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void Move::Start() {
    indexp = indexo = 0;
    if (!points.empty()) targetPos = points[0];
    if (!orients.empty()) targetOr = orients[0];
}

void Move::Update() {
    // Without waypoints there is nowhere to go; the object stays as placed.
    if (points.empty()) return;
    Transform* t = transform();
    const Vec3 currentPosition = t->position();
    if ((currentPosition - targetPos).sqrMagnitude() < accuracy) {
        indexp = (indexp + 1) % (int)points.size();
        targetPos = points[indexp];
        // The orientation index wraps with the points; a point without its own orientation keeps the last one.
        indexo = (indexo + 1) % (int)points.size();
        if (indexo < (int)orients.size()) targetOr = orients[indexo];
    }
    t->SetPosition(Vec3::Lerp(currentPosition, targetPos, kStep));
    t->SetRotation(Quat::Slerp(t->rotation(), Quat::Euler(targetOr), kStep));
}

void Move::ReadFields(FieldReader& f) {
    f.Read("points", points);
    f.Read("orients", orients);
    f.Read("accuracy", accuracy);
    f.Read("targetPos", targetPos);
    f.Read("targetOr", targetOr);
    f.Read("indexp", indexp);
    f.Read("indexo", indexo);
    if (orients.size() != points.size()) f.Fail("orients", "expected as many entries as points");
}
