// Instance_ListWorld.h: a plain list of instances in room order, with per-object lists
// matched by object index only (no parents): enough for running code before rooms
// exist, and for tests and benchmarks.
#pragma once
#include <algorithm>
#include <vector>

#include "Instance/Instance_Class.h"
#include "Instance/Instance_World.h"

namespace quon {

class TListWorld : public IWorld {
public:
    void add(CInstance* inst)
    {
        instances.push_back(inst);
        const auto object = static_cast<std::size_t>(std::max(inst->I_OBJECTINDEX, 0));
        if (byObject.size() <= object) byObject.resize(object + 1);
        byObject[object].push_back(inst);
        ++listChanges;
    }
    // Takes an instance out of the lists (as deactivation does).
    void remove(CInstance* inst)
    {
        std::erase(instances, inst);
        for (auto& list : byObject) std::erase(list, inst);
        ++listChanges;
    }
    void clear()
    {
        instances.clear();
        byObject.clear();
        ++listChanges;
    }

    std::int32_t instanceCount() const override { return static_cast<std::int32_t>(instances.size()); }
    CInstance* instanceAt(std::int32_t position) const override
    {
        return position >= 0 && position < instanceCount() ? instances[position] : nullptr;
    }
    std::int32_t objectCount(std::int32_t object) const override
    {
        return object >= 0 && static_cast<std::size_t>(object) < byObject.size()
                   ? static_cast<std::int32_t>(byObject[object].size())
                   : 0;
    }
    CInstance* objectInstance(std::int32_t object, std::int32_t position) const override
    {
        if (position < 0 || position >= objectCount(object)) return nullptr;
        return byObject[object][position];
    }
    std::span<CInstance* const> objectInstances(std::int32_t object) const override
    {
        if (object < 0 || static_cast<std::size_t>(object) >= byObject.size()) return {};
        return byObject[static_cast<std::size_t>(object)];
    }

private:
    std::vector<CInstance*> instances;
    std::vector<std::vector<CInstance*>> byObject;
};

}  // namespace quon
