// The README's table of the device names this service serves, and its list of the ones devsim
// simulates, written from the family lists the selection walks: a listed name is given when the
// cascade takes it to its family and its class has a maker in this module.
#include "platform/base/Strings.h"
#include "posprinter/CPtrFamilyApps.h"
#include "testing/ReadmeSection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace posprinter;

namespace {

// A name is served when the cascade takes it to a family whose class for it has a maker.
bool serves(const std::string& deviceName, const FamilyList* family = nullptr)
{
    const std::u16string name = plat::toUtf16(deviceName);
    const CascadeStep* step = SelectFamily(name);
    return step && (!family || step->family == family) && MakerForClass(ClassForDeviceName(*step->family, name));
}

// The names of a family's lists that reach the family.
std::vector<std::string> servedNames(const FamilyList& family)
{
    std::vector<std::string> names;
    for (const FamilyClass& c : family.classes)
        for (const char16_t* n : c.deviceNames)
            if (serves(plat::toUtf8(n), &family)) names.push_back(plat::toUtf8(n));
    return names;
}

TEST(ReadmeNames, TheFirstServiceTableAndDevsimListFollowTheFamilyLists)
{
    std::string table = "| family | device names |\n|---|---|\n";
    std::set<const FamilyList*> seen;
    for (const CascadeStep& step : ControlCascade()) {
        if (!seen.insert(step.family).second) continue;
        const std::vector<std::string> names = servedNames(*step.family);
        if (names.empty()) continue;
        table += "| " + suitetest::familyNameOf(step.family->factoryName) + " | ";
        for (size_t i = 0; i < names.size(); ++i) table += (i ? ", `" : "`") + names[i] + "`";
        table += " |\n";
    }
    EXPECT_TRUE(suitetest::readmeSectionIs("first-service-names", table));

    const std::vector<std::string> simulated =
        suitetest::devsimModelsTaken([](const std::string& model) { return serves(model); });
    ASSERT_FALSE(simulated.empty());
    EXPECT_TRUE(suitetest::readmeSectionIs(
        "first-service-devsim",
        "devsim simulates these of the first service's names (`devsim --list-models`): " +
            suitetest::spokenList(simulated, false) + ".\n"));
}

}   // namespace
