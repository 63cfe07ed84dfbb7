#pragma once
#include "game/player/Player.h"
