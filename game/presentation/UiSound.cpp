/*
 * Plays each interface sound by name through the current audio service.
 */
#include "game/presentation/UiSound.h"

#include "engine/audio/Audio.h"

void UiSound::Click() { eng::Audio::Current().Play(kClick, 1, false); }

void UiSound::Open() { eng::Audio::Current().Play(kOpen, 1, false); }
