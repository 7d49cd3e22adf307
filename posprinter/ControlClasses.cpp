// The control classes this module can build, by class name: one row in kBuiltClasses per class of
// the families built into the module. A class without a maker makes nothing, and the selection
// answers as for a device it does not serve. Tests replace single classes through
// OverrideControlClass.
#include "posprinter/CPtrFamilyApps.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace posprinter {

namespace {

struct BuiltClass {
    const char* className;
    ControlMaker make;
};

constexpr std::array<BuiltClass, 0> kBuiltClasses{};

struct Overrides {
    std::mutex mutex;
    std::map<std::string, ControlMaker, std::less<>> makers;
};

Overrides& overrides()
{
    static Overrides o;
    return o;
}

}   // namespace

ControlMaker MakerForClass(std::string_view className)
{
    {
        Overrides& o = overrides();
        std::lock_guard lock(o.mutex);
        auto it = o.makers.find(className);
        if (it != o.makers.end()) return it->second;
    }
    for (const BuiltClass& c : kBuiltClasses)
        if (className == c.className) return c.make;
    return nullptr;
}

bool OverrideControlClass(std::string_view className, ControlMaker maker)
{
    if (!IsKnownControlClass(className)) return false;
    Overrides& o = overrides();
    std::lock_guard lock(o.mutex);
    if (maker)
        o.makers.insert_or_assign(std::string(className), maker);
    else if (auto it = o.makers.find(className); it != o.makers.end())
        o.makers.erase(it);
    return true;
}

}   // namespace posprinter
