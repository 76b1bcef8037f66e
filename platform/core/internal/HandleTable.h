#pragma once
#include "platform/core/Object.h"

namespace platform::HandleTable {

// Slots of live objects. Used from the frame thread only; Object::Resolve looks handles up.
Handle Allocate(Object* o);
Handle Reserve();  // a slot with no object yet; Bind or Release it
void Bind(Handle h, Object* o);
void Release(Handle h);

}  // namespace platform::HandleTable
