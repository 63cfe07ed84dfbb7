#pragma once
// The JSON summary a run writes with --report.

#include <string>

namespace eng {
class World;
}

std::string BuildReport(eng::World& world, int frames);
