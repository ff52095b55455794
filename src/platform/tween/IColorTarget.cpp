/*
 * Kills a colour target's tweens, without completing them, as its base destructor runs.
 */
#include "platform/tween/IColorTarget.h"
#include "platform/tween/Tween.h"

IColorTarget::~IColorTarget() { Tween::Kill(this); }
