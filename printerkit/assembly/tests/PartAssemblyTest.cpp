// The part assembly: rows run in their order and stop at the first part that could not be made;
// a second assembly makes only what the first left missing.
#include "printerkit/assembly/PartAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Part {
    int serial;
};

// A part factory that fails the kinds it is told to and counts what it made.
struct FakeFactory {
    std::vector<std::string> made;
    std::string refused;
    int serial = 0;

    Part* make(const std::string& kind)
    {
        if (kind == refused) return nullptr;
        made.push_back(kind);
        return new Part{++serial};
    }
    Part* CreateRcmd(Part**) { return make("rcmd"); }
    Part* CreateOptions(const std::u16string&, Part**) { return make("options"); }
    Part* CreateRegisteredBmpList() { return make("registered"); }
    Part* CreateDevicePreparationFactory() { return make("preparation factory"); }
    Part* CreateDevicePreparationParts() { return make("preparation parts"); }
};

struct FakeCtl {
    FakeFactory* m_factory = nullptr;
    Part* m_property = nullptr;
    Part* m_rcmd = nullptr;
    Part* m_options = nullptr;
    Part* m_registeredBitmaps = nullptr;
    Part* m_preparationFactory = nullptr;
    Part* m_preparationParts = nullptr;
    std::vector<std::string> order;

    ~FakeCtl()
    {
        for (Part* p : {m_rcmd, m_options, m_registeredBitmaps, m_preparationFactory, m_preparationParts})
            delete p;
    }
};

using Common = printerkit::CommonPartSteps<FakeCtl>;
using Key = std::u16string;

constexpr printerkit::AssemblyStep<FakeCtl> kParts[] = {
    {"own first",
     [](FakeCtl& c, const Key&) {
         c.order.push_back("own first");
         return true;
     }},
    {"command builder", &Common::Rcmd},
    {"options", &Common::Options},
    {"registered bitmaps", &Common::RegisteredBitmaps},
    {"preparation factory", &Common::PreparationFactory},
    {"preparation parts", &Common::PreparationParts},
    {"own last",
     [](FakeCtl& c, const Key&) {
         c.order.push_back("own last");
         return true;
     }},
};

TEST(PartAssembly, MakesEveryPartOnceInTheTablesOrder)
{
    FakeFactory factory;
    FakeCtl ctl;
    ctl.m_factory = &factory;
    EXPECT_EQ(printerkit::AssembleParts(ctl, kParts, u"RC-80T"), nullptr);
    EXPECT_EQ(factory.made, (std::vector<std::string>{"rcmd", "options", "registered", "preparation factory",
                                                      "preparation parts"}));
    EXPECT_EQ(ctl.order, (std::vector<std::string>{"own first", "own last"}));
    const Part* rcmd = ctl.m_rcmd;

    // A second assembly keeps what the first made; the service's own rows run again.
    EXPECT_EQ(printerkit::AssembleParts(ctl, kParts, u"RC-80T"), nullptr);
    EXPECT_EQ(factory.made.size(), 5u);
    EXPECT_EQ(ctl.m_rcmd, rcmd);
    EXPECT_EQ(ctl.order.size(), 4u);
}

TEST(PartAssembly, StopsAtThePartThatCouldNotBeMadeAndMakesOnlyTheMissingOnesNext)
{
    struct Row {
        const char* refused;
        const char* failedRow;
        size_t madeBefore;
    };
    const Row rows[] = {
        /* 0 */ {"rcmd", "command builder", 0},
        /* 1 */ {"options", "options", 1},
        /* 2 */ {"registered", "registered bitmaps", 2},
        /* 3 */ {"preparation parts", "preparation parts", 4},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        FakeFactory factory;
        factory.refused = row.refused;
        FakeCtl ctl;
        ctl.m_factory = &factory;
        const auto* failed = printerkit::AssembleParts(ctl, kParts, u"RC-58M");
        ASSERT_NE(failed, nullptr) << "row " << i;
        EXPECT_STREQ(failed->part, row.failedRow) << "row " << i;
        EXPECT_EQ(factory.made.size(), row.madeBefore) << "row " << i;
        EXPECT_EQ(ctl.order, std::vector<std::string>{"own first"}) << "row " << i;

        // The factory gives the part now: the next assembly makes what was missing, and only that.
        factory.refused.clear();
        EXPECT_EQ(printerkit::AssembleParts(ctl, kParts, u"RC-58M"), nullptr) << "row " << i;
        EXPECT_EQ(factory.made.size(), 5u) << "row " << i;
    }
}

}   // namespace
