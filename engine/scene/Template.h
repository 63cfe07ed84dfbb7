#pragma once
// A stored entity description that can be instantiated, optionally under a
// parent. The content layer makes them from JSON; tests may make them in code.

#include <functional>
#include <string>

namespace eng {

class Entity;
class World;

class Template {
public:
    virtual ~Template() = default;
    /// The name instances get (and the key of catalogues that list templates).
    virtual const std::string& Name() const = 0;
    /// Creates the entity tree under `parent`. The World wakes it afterwards.
    virtual Entity* Build(World& world, Entity* parent) const = 0;
};

/// A template written as code.
class CodeTemplate final : public Template {
public:
    using BuildFn = std::function<void(World&, Entity& root)>;
    CodeTemplate(std::string name, BuildFn build) : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& Name() const override { return name_; }
    Entity* Build(World& world, Entity* parent) const override;

private:
    std::string name_;
    BuildFn build_;
};

}  // namespace eng
