/*
 * Gives the scene tests one shared log and a behaviour that appends its tag and the hook's name to
 * it, so that the order of calls can be compared.
 */
#pragma once
// Small behaviours that log what the world does to them.

#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace test {

inline std::vector<std::string>& Log() {
    // Lives until the program ends, so a test must clear it first.
    static std::vector<std::string> log;
    return log;
}

class Probe : public eng::Behaviour {
public:
    // Read when a hook runs, not when the behaviour is added.
    std::string tag = "p";
    void Awake() override { Log().push_back(tag + ".Awake"); }
    void OnEnable() override { Log().push_back(tag + ".OnEnable"); }
    void OnDisable() override { Log().push_back(tag + ".OnDisable"); }
    void Start() override { Log().push_back(tag + ".Start"); }
    void FixedUpdate() override { Log().push_back(tag + ".FixedUpdate"); }
    void Update() override { Log().push_back(tag + ".Update"); }
    void LateUpdate() override { Log().push_back(tag + ".LateUpdate"); }
    void OnDestroy() override { Log().push_back(tag + ".OnDestroy"); }
};

}  // namespace test
