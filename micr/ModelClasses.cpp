/*
 * Turns a device name into the function that creates its model object. DesignationFor picks the
 * row in the variant's table, and MakerFor takes that row to a maker, asking the override store
 * before the built classes. OverrideModelClass writes that same store, so a replacement counts
 * from the next MakerFor call.
 */
#include "micr/ModelClasses.h"

#include "posshared/MakerOverrides.h"

namespace micr {

namespace {

constexpr Designation kLegacyDesignations[] = {
    {"QV-4111II", "CProcY4k2"}, {"QV-4333", "CProcY4333"}, {"QV-G9222", "CProcG9k"},
    {"QV-G9333", "CProcG9k"},   {"QV-N219", "CProcN219"},  {"QV-N184", "CProcN184"},
};
constexpr Designation kCoreADesignations[] = {
    {"QV-Y3111", "CProcY3k"},   {"QV-Y8111III", "CProcY8k3"}, {"QV-Y8111IV", "CProcY8k4"},
    {"QV-Y8111V", "CProcY8k5"}, {"QV-G9444", "CProcG9k"},     {"QV-G9555", "CProcG9k"},
};

posshared::MakerOverrides<ModelMaker>& overrides()
{
    static posshared::MakerOverrides<ModelMaker> o;
    return o;
}

// Compares whole texts, unlike DesignationFor: QV-G9222 is known, but a device name with anything
// before or after it is not.
bool known(std::string_view designation)
{
    for (MicrVariant v : {MicrVariant::ServiceL, MicrVariant::ServiceA})
        for (const Designation& d : Designations(v))
            if (designation == d.designation) return true;
    return false;
}

}   // namespace

std::span<const Designation> Designations(MicrVariant variant)
{
    if (variant == MicrVariant::ServiceA) return kCoreADesignations;
    return kLegacyDesignations;
}

const Designation* DesignationFor(MicrVariant variant, std::string_view deviceName)
{
    // No designation is contained in another of its table, so order matters only once a shorter
    // one is added: QV-4111 would have to stand after QV-4111II.
    for (const Designation& d : Designations(variant))
        if (deviceName.find(d.designation) != std::string_view::npos) return &d;
    return nullptr;
}

ModelMaker MakerFor(const Designation& designation)
{
    // The key is the designation, not the class: replacing QV-G9222 leaves QV-G9333 on the built
    // maker of CProcG9k.
    if (ModelMaker maker = overrides().Find(designation.designation)) return maker;
    for (const ModelClass& c : BuiltModelClasses())
        if (std::string_view(designation.modelClass) == c.modelClass) return c.make;
    return nullptr;
}

bool OverrideModelClass(std::string_view designation, ModelMaker maker)
{
    if (!known(designation)) return false;
    overrides().Set(designation, maker);
    return true;
}

}   // namespace micr
