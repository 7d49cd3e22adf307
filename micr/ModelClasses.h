// The model classes of the MICR services by designation: the two tables of designations tested in
// order against the device name (case-sensitive substrings, the first hit wins), each naming the
// model class it selects, and the makers of the built classes (one list for both services: a
// class makes its printer state through the service's binding). A class without a maker makes
// nothing, and OpenService answers as for a device it does not serve. Tests replace the maker of
// one designation.
#pragma once

#include "micr/settings/MicrVariant.h"

#include <span>
#include <string_view>

namespace micr {

class CProcCommon;

using ModelMaker = CProcCommon* (*)();

struct Designation {
    const char* designation;
    const char* modelClass;
};

// A model class the service modules build, and its maker (micr/models/ModelMakers.cpp).
struct ModelClass {
    const char* modelClass;
    ModelMaker make;
};
std::span<const ModelClass> BuiltModelClasses();

std::span<const Designation> Designations(MicrVariant variant);
// The first designation of the variant's table that deviceName contains; null when none does.
const Designation* DesignationFor(MicrVariant variant, std::string_view deviceName);
// A test's override of the designation, else the maker of the built class, else null.
ModelMaker MakerFor(const Designation& designation);
// Replaces the maker of one designation (of either table); a null maker removes the override.
// False for a designation neither table holds.
bool OverrideModelClass(std::string_view designation, ModelMaker maker);

}   // namespace micr
