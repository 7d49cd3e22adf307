#include "micr/ModelClasses.h"
#include "micr/models/CProcG9k.h"
#include "micr/models/CProcN184.h"
#include "micr/models/CProcN219.h"
#include "micr/models/CProcSlipValidation.h"
#include "micr/models/CProcY4k2.h"

namespace micr {

namespace {

template <class Model>
CProcCommon* make()
{
    return new Model();
}

constexpr ModelClass kModelClasses[] = {
    {"CProcY4k2", &make<CProcY4k2>}, {"CProcY4333", &make<CProcY4333>}, {"CProcG9k", &make<CProcG9k>},
    {"CProcN219", &make<CProcN219>}, {"CProcN184", &make<CProcN184>},   {"CProcY3k", &make<CProcY3k>},
    {"CProcY8k3", &make<CProcY8k3>}, {"CProcY8k4", &make<CProcY8k4>},   {"CProcY8k5", &make<CProcY8k5>},
};

}   // namespace

std::span<const ModelClass> BuiltModelClasses() { return kModelClasses; }

}   // namespace micr
