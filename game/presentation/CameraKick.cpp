/*
 * Hands its weight to HitFeel's camera shake on Start and does nothing afterwards.
 */
#include "game/presentation/CameraKick.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "game/presentation/HitFeel.h"

BRAWL_COMPONENT(CameraKick);

void CameraKick::Start() { HitFeel::ShakeCamera(world(), weight); }

void CameraKick::Fields(eng::FieldTable& t) { t.Add("weight", weight); }
