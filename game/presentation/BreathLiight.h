#pragma once
// A marker some effects carry: it has no fields and does nothing, so an
// entity behaves exactly as without it.

#include "engine/scene/Behaviour.h"

class BreathLiight : public eng::Behaviour {};
