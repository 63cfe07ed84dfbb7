#pragma once
// The JSON summary a run writes with --report.

#include <string>

namespace eng {
class Audio;
class World;
}  // namespace eng

std::string BuildReport(eng::World& world, const eng::Audio& audio, int frames);
