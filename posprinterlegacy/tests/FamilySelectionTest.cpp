// The model-family selection end to end: every device name a family creator knows, in any letter
// case where the creator compares the whole name, through the cascade to its creator and the
// control class it makes; the cascade's texts in their order and the names between families.
#include "posprinterlegacy/service/CPtrCommonCtl.h"
#include "posprinterlegacy/FamilySelection.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace posprinterlegacy;

namespace {

// Sends a table of device names through SelectFamilyCreator and CreateFamilyControl and compares
// the run-time class of the object that comes back with the class the table gives. Another test
// pins the steps of FamilyCascade in their order, and a last one pins the whole-name comparison of
// MatchFamilyName. className reduces a typeid name to the bare class name so that the table can
// hold plain text, and lower supplies the second spelling of a name. The tests share nothing but
// the constant table, so their order does not matter.
std::string className(const CPtrCommonCtl& c)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    // If the demangling fails, the raw typeid name is used, so a mismatch still shows something
    // that tells the classes apart.
    std::string out = status == 0 && name ? name : typeid(c).name();
    // __cxa_demangle allocates its result with malloc, so it is released with free; after a
    // failure the pointer is null, which free accepts.
    std::free(name);
    // The last "::" counts, so a::b::C gives C however deep the namespaces are; a name without one
    // is returned whole.
    const size_t colons = out.rfind("::");
    return colons == std::string::npos ? out : out.substr(colons + 2);
}

std::string lower(std::string s)
{
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the step through unsigned char.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// One device name with the creator the cascade must pick and the class that creator must make. All
// three point to string literals, so a row owns nothing.
struct Row {
    // May hold more than the designation: "Kitchen ZJ-N859 left" is still selected, because the
    // cascade looks for its text inside the name. The creator matches no whole name there and
    // makes its default control.
    const char* name;
    const char* creator;
    const char* control;
};

// Every name of the families' tables, the defaults and the names between families.
const Row kRows[] = {
    {"QV-G9222", "CreateInkjetFamilyCtl", "CPtrG9kCtl"},         {"QV-G9222E", "CreateInkjetFamilyCtl", "CPtrG9kCtl"},
    {"QV-G9333P", "CreateInkjetFamilyCtl", "CPtrG9333Ctl"},      {"QV-G9666U", "CreateInkjetFamilyCtl", "CPtrG9666Ctl"},
    {"QV-G9888", "CreateInkjetFamilyCtl", "CPtrG9888Ctl"},       {"QV-G9888E", "CreateInkjetFamilyCtl", "CPtrG9888Ctl"},
    // Both designations: the inkjet test comes first, and no inkjet name matches the whole name.
    {"QV-G9333 QV-814", "CreateInkjetFamilyCtl", "CPtrG9kCtl"},
    {"QV-Y4111II", "CreateHybridFamilyCtl", "CPtrY4k2Ctl"},      {"QV-Y4111IIP", "CreateHybridFamilyCtl", "CPtrY4k2Ctl"},
    {"QV-Y4111IIU", "CreateHybridFamilyCtl", "CPtrY4k2Ctl"},     {"QV-Y4111IIE", "CreateHybridFamilyCtl", "CPtrY4k2Ctl"},
    {"QV-Y4111IIM", "CreateHybridFamilyCtl", "CPtrY4k2MltCtl"},  {"QV-Y4111IIPM", "CreateHybridFamilyCtl", "CPtrY4k2MltCtl"},
    {"QV-Y4111IIMU", "CreateHybridFamilyCtl", "CPtrY4k2MltCtl"}, {"QV-Y4111IIME", "CreateHybridFamilyCtl", "CPtrY4k2MltCtl"},
    {"QV-N367", "CreateHybridFamilyCtl", "CPtrN367Ctl"},         {"QV-N367P", "CreateHybridFamilyCtl", "CPtrN367Ctl"},
    {"QV-N367U", "CreateHybridFamilyCtl", "CPtrN367Ctl"},        {"QV-N367E", "CreateHybridFamilyCtl", "CPtrN367Ctl"},
    {"QV-N367M", "CreateHybridFamilyCtl", "CPtrN367MltCtl"},     {"QV-N367PM", "CreateHybridFamilyCtl", "CPtrN367MltCtl"},
    {"QV-N367MU", "CreateHybridFamilyCtl", "CPtrN367MltCtl"},    {"QV-N367ME", "CreateHybridFamilyCtl", "CPtrN367MltCtl"},
    // The hybrid family's third model reaches its creator through the hybrid step.
    {"QV-Y4333", "CreateHybridFamilyCtl", "CPtrY4333Ctl"},       {"QV-Y4333P", "CreateHybridFamilyCtl", "CPtrY4333Ctl"},
    {"QV-Y4333U", "CreateHybridFamilyCtl", "CPtrY4333Ctl"},      {"QV-Y4333E", "CreateHybridFamilyCtl", "CPtrY4333Ctl"},
    {"QV-Y4111II counter 2", "CreateHybridFamilyCtl", "CPtrY4k2Ctl"},
    {"QV-C943M", "CreateC943Ctl", "CPtrC943Ctl"},                {"QV-C943PM", "CreateC943Ctl", "CPtrC943Ctl"},
    {"QV-C943MU", "CreateC943Ctl", "CPtrC943Ctl"},               {"QV-C943ME", "CreateC943Ctl", "CPtrC943Ctl"},
    {"QV-C943", "CreateC943Ctl", "CPtrC943Ctl"},
    {"QV-814", "CreateSlip814Ctl", "CPtr814Ctl"},                {"QV-814P", "CreateSlip814Ctl", "CPtr814Ctl"},
    {"QV-814M", "CreateSlip814Ctl", "CPtr814SACtl"},             {"QV-814PM", "CreateSlip814Ctl", "CPtr814SACtl"},
    {"QV-814 counter 3", "CreateSlip814Ctl", "CPtr814Ctl"},
    {"QV-N124", "CreateN124FamilyCtl", "CPtrN124Ctl"},           {"QV-N124P", "CreateN124FamilyCtl", "CPtrN124Ctl"},
    {"QV-N124U", "CreateN124FamilyCtl", "CPtrN124Ctl"},          {"QV-N124E", "CreateN124FamilyCtl", "CPtrN124Ctl"},
    {"QV-N124M", "CreateN124FamilyCtl", "CPtrN124MltCtl"},       {"QV-N124PM", "CreateN124FamilyCtl", "CPtrN124MltCtl"},
    {"QV-N124MU", "CreateN124FamilyCtl", "CPtrN124MltCtl"},      {"QV-N124ME", "CreateN124FamilyCtl", "CPtrN124MltCtl"},
    {"QV-N748", "CreateN124FamilyCtl", "CPtrN748Ctl"},           {"QV-N748P", "CreateN124FamilyCtl", "CPtrN748Ctl"},
    {"QV-N748U", "CreateN124FamilyCtl", "CPtrN748Ctl"},          {"QV-N748E", "CreateN124FamilyCtl", "CPtrN748Ctl"},
    {"QV-N124 register 2", "CreateN124FamilyCtl", "CPtrN124Ctl"},
    {"ZJ-N859", "CreateN859Ctl", "CPtrN859Ctl"},                 {"ZJ-N859P", "CreateN859Ctl", "CPtrN859Ctl"},
    {"Kitchen ZJ-N859 left", "CreateN859Ctl", "CPtrN859Ctl"},
    {"QV-N219", "CreateN219Ctl", "CPtrN219Ctl"},                 {"QV-N219P", "CreateN219Ctl", "CPtrN219Ctl"},
    {"QV-N219U", "CreateN219Ctl", "CPtrN219Ctl"},                {"QV-N219E", "CreateN219Ctl", "CPtrN219Ctl"},
    {"QV-N219M", "CreateN219Ctl", "CPtrN219MltCtl"},             {"QV-N219PM", "CreateN219Ctl", "CPtrN219MltCtl"},
    {"QV-N219MU", "CreateN219Ctl", "CPtrN219MltCtl"},            {"QV-N219ME", "CreateN219Ctl", "CPtrN219MltCtl"},
    {"QV-N219 counter 2", "CreateN219Ctl", "CPtrN219Ctl"},
    {"QV-N184", "CreateN184Ctl", "CPtrN184Ctl"},                 {"QV-N184P", "CreateN184Ctl", "CPtrN184Ctl"},
    {"QV-N184U", "CreateN184Ctl", "CPtrN184Ctl"},                {"QV-N184M", "CreateN184Ctl", "CPtrN184SACtl"},
    {"QV-N184PM", "CreateN184Ctl", "CPtrN184SACtl"},             {"QV-N184 counter 2", "CreateN184Ctl", "CPtrN184Ctl"},
};

// Where the creator compares the whole name, the letter case does not count; the cascade's texts
// are compared as they stand, so a name written in lower case reaches no creator.
TEST(FamilySelection, EveryNameReachesItsControl)
{
    for (const Row& row : kRows) {
        // Names the row in a failure message, since all rows run through the same checks.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SelectFamilyCreator(row.name), row.creator);
        EXPECT_EQ(SelectFamilyCreator(lower(row.name)), "");
        // The creator is taken from the row and not from the selection above, so a wrong selection
        // does not also spoil the check of the control. The returned object belongs to the caller.
        std::unique_ptr<CPtrCommonCtl> made(
            CreateFamilyControl(row.creator, nullptr, nullptr, nullptr, row.name, 0));
        // className takes a reference, so a null result must end the test here, while the other
        // checks let the loop go on to the next row.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(className(*made), row.control);
        // The creator's own comparison ignores the letter case.
        std::unique_ptr<CPtrCommonCtl> again(
            CreateFamilyControl(row.creator, nullptr, nullptr, nullptr, lower(row.name), 0));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(className(*again), row.control);
    }
}

// The cascade's steps in their order, each with its texts.
TEST(FamilySelection, TheCascadeInItsOrder)
{
    // A creator may own several steps: CreateHybridFamilyCtl has the second one and, further down,
    // one for QV-N367. Merging them would change which text is tried first for a name that holds
    // two designations.
    const struct {
        std::vector<std::string_view> texts;
        std::string_view creator;
    } steps[] = {
        {{"QV-G9222", "QV-G9333", "QV-G9666", "QV-G9888"}, "CreateInkjetFamilyCtl"},
        {{"QV-Y4111II", "QV-Y4333"}, "CreateHybridFamilyCtl"},
        {{"QV-C943"}, "CreateC943Ctl"},
        {{"QV-814"}, "CreateSlip814Ctl"},
        {{"QV-N748"}, "CreateN124FamilyCtl"},
        {{"QV-N124"}, "CreateN124FamilyCtl"},
        {{"ZJ-N859"}, "CreateN859Ctl"},
        {{"QV-N367"}, "CreateHybridFamilyCtl"},
        {{"QV-N219"}, "CreateN219Ctl"},
        {{"QV-N184"}, "CreateN184Ctl"},
    };
    const auto cascade = FamilyCascade();
    // The loop below indexes steps by the cascade's size, so with a longer cascade it would read
    // past the array unless the test stops here.
    ASSERT_EQ(cascade.size(), std::size(steps));
    for (size_t i = 0; i < cascade.size(); ++i) {
        SCOPED_TRACE(i);
        // Copied into a vector for comparison, which also checks the order and the number of the
        // texts within a step.
        EXPECT_EQ(std::vector<std::string_view>(cascade[i].texts.begin(), cascade[i].texts.end()), steps[i].texts);
        EXPECT_EQ(cascade[i].creator, steps[i].creator);
    }
}

TEST(FamilySelection, MatchFamilyNameIgnoresCaseAndWantsTheWholeName)
{
    const std::initializer_list<std::initializer_list<std::string_view>> groups = {{"QV-814", "QV-814P"},
                                                                                  {"QV-814M", "QV-814PM"}};
    // The result is the index of the group and not of the name in it: the P form stands second in
    // the second group, which gives 1.
    EXPECT_EQ(MatchFamilyName("qv-814pm", groups), 1);
    EXPECT_EQ(MatchFamilyName("qv-814p", groups), 0);
    // One trailing blank is enough to miss. This -1 is the case in which a creator falls back to
    // its default, as "QV-814 counter 3" in the table shows.
    EXPECT_EQ(MatchFamilyName("QV-814 ", groups), -1);
    EXPECT_EQ(MatchFamilyName("", groups), -1);
}

}   // namespace
