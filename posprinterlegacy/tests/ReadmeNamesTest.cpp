// The README's list of the names the legacy service takes, and of the devsim models among them,
// written from the steps its family selection walks.
#include "posprinterlegacy/FamilySelection.h"
#include "testing/ReadmeSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace posprinterlegacy;

namespace {

TEST(ReadmeNames, TheLegacyServiceListsFollowItsFamilySelection)
{
    std::vector<std::string> names;
    for (const CascadeStep& step : FamilyCascade())
        for (std::string_view text : step.texts) names.emplace_back(text);
    const std::vector<std::string> simulated =
        suitetest::devsimModelsTaken([](const std::string& model) { return !SelectFamilyCreator(model).empty(); });
    ASSERT_FALSE(simulated.empty());
    EXPECT_TRUE(suitetest::readmeSectionIs(
        "legacy-service-names",
        "`PrinterServiceL.so` takes the first of its names that is part of the device name (letter case\n"
        "counts): " + suitetest::spokenList(names, true) + ". devsim simulates these of them: " +
            suitetest::spokenList(simulated, false) + ".\n"));
}

}   // namespace
