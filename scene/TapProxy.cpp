/*
 * Runs the owner's callback on a tap; an unset one is skipped.
 */
#include "scene/TapProxy.h"

void TapProxy::OnTap(engine::Collider& /*self*/) {
    if (onTap)
        onTap();
}
