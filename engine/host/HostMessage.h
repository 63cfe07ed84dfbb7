#pragma once

#include <string>

namespace eng {

// A reverse call from the host: run `operation` on the entity named `entity`.
struct HostMessage {
    std::string entity;
    std::string operation;

    bool operator==(const HostMessage&) const = default;
};

}  // namespace eng
