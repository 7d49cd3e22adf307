// The README's table of the second service's selection rows, and its list of the devsim models
// whose names the selection takes, written from the rows the selection walks.
#include "posprinter2/CPtrFamilyApps.h"
#include "testing/ReadmeSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace posprinter2;

namespace {

TEST(ReadmeNames, TheSecondServiceTableAndDevsimListFollowTheSelectionRows)
{
    std::string table = "| names | family |\n|---|---|\n";
    for (const SelectionRow& row : FamilySelection()) {
        std::vector<std::string> texts(row.texts.begin(), row.texts.end());
        table += "| " + suitetest::spokenList(texts, true) + " | " + suitetest::familyNameOf(row.creator->name) + " |\n";
    }
    EXPECT_TRUE(suitetest::readmeSectionIs("second-service-names", table));

    const std::vector<std::string> simulated =
        suitetest::devsimModelsTaken([](const std::string& model) { return SelectFamily(model) != nullptr; });
    ASSERT_FALSE(simulated.empty());
    EXPECT_TRUE(suitetest::readmeSectionIs(
        "second-service-devsim",
        "devsim simulates these of its names: " + suitetest::spokenList(simulated, false) + ".\n"));
}

}   // namespace
