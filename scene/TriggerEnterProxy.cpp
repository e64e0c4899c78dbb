#include "scene/TriggerEnterProxy.h"

void TriggerEnterProxy::Awake() {
    if (!col)
        col = GetNode()->GetComponent<engine::Collider>();
}

// A collider added after the proxy becomes its collider at the first contact.
bool TriggerEnterProxy::IsOwn(engine::Collider& self) {
    if (!col)
        col = &self;
    return col == &self;
}

void TriggerEnterProxy::OnTriggerEnter(engine::Collider& self, engine::Collider& other) {
    if (IsOwn(self) && onTriggerEnter)
        onTriggerEnter(other, GetNode());
}

void TriggerEnterProxy::OnTriggerExit(engine::Collider& self, engine::Collider& other) {
    if (IsOwn(self) && onTriggerExit)
        onTriggerExit(other, GetNode());
}
