/*
 * Binds five component classes to the type strings that templates use. The strings are written out
 * by hand, so renaming a class does not change what a template must say.
 */
#include "scene/SceneComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "scene/AnimationEventProxy.h"
#include "scene/ArrowProxy.h"
#include "scene/EarnLabel.h"
#include "scene/RotateProxy.h"
#include "scene/TriggerEnterProxy.h"

void RegisterSceneComponents(engine::ComponentRegistry& registry) {
    registry.RegisterType<ArrowProxy>("ArrowProxy");
    registry.RegisterType<TriggerEnterProxy>("TriggerEnterProxy");
    registry.RegisterType<AnimationEventProxy>("AnimationEventProxy");
    registry.RegisterType<RotateProxy>("RotateProxy");
    registry.RegisterType<EarnLabel>("EarnLabel");
}
