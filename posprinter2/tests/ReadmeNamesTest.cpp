// The README's table of the second service's selection rows, and its list of the devsim models
// whose names the selection takes, written from the rows the selection walks.
#include "posprinter2/CPtrFamilyApps.h"
#include "testing/ReadmeSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace posprinter2;

namespace {

std::string familyName(const FamilyCreator& creator)
{
    std::string name = creator.name;   // "CPtrC466App" names the family C466
    if (name.rfind("CPtr", 0) == 0) name.erase(0, 4);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "App") == 0) name.resize(name.size() - 3);
    return name;
}

TEST(ReadmeNames, TheSecondServiceTableAndDevsimListFollowTheSelectionRows)
{
    std::string table = "| names | family |\n|---|---|\n";
    for (const SelectionRow& row : FamilySelection()) {
        std::vector<std::string> texts(row.texts.begin(), row.texts.end());
        table += "| " + suitetest::spokenList(texts, true) + " | " + familyName(*row.creator) + " |\n";
    }
    EXPECT_TRUE(suitetest::readmeSectionIs("second-service-names", table));

    std::vector<std::string> simulated;
    for (const std::string& model : suitetest::devsimModelNames())
        if (SelectFamily(model)) simulated.push_back(model);
    ASSERT_FALSE(simulated.empty());
    EXPECT_TRUE(suitetest::readmeSectionIs(
        "second-service-devsim",
        "devsim simulates these of its names: " + suitetest::spokenList(simulated, false) + ".\n"));
}

}   // namespace
