// The model states in their one-value form, as a device on the printer (the MICR reader) keeps
// them: no store, no queue, every station made at InitInstance; CapASB bit 0 makes the checks wait
// for a first status; the slip items the reader's steps ask (11, 14, 15, 18, 20, 21, 22) from each
// class's own reading of the automatic status; a release forgets the status again.
#include "printerkit/legacystate/CPtrY4k2State.h"
#include "printerkit/legacystate/CPtrG9kState.h"
#include "printerkit/legacystate/CPtrN219State.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace printerkit::legacystate;
using namespace plat::opos;
using printerkit::CoreBytes;

constexpr LONG kSlip = 1;
constexpr LONG kItems[] = {11, 14, 15, 18, 20, 21, 22};

using Make = std::function<std::unique_ptr<CPtrCommonState>(LONG)>;

template <class State> Make maker()
{
    return [](LONG capAsb) { return std::make_unique<State>(capAsb); };
}

struct Row {
    int b2, b3;                                  // the third and fourth status bytes
    std::array<LONG, std::size(kItems)> items;   // in kItems' order
    const char* what;
};

struct Family {
    const char* name;
    Make make;
    std::vector<Row> rows;
};

CoreBytes status(int b2, int b3) { return CoreBytes{0x10, 0x00, static_cast<char>(b2), static_cast<char>(b3)}; }

TEST(OneValueState, SlipItemsOfEachModelState)
{
    // The fourth byte's flags as the unit's one-value form reads them, each clear while it holds:
    // 0x04 top (A), 0x08 bottom (B), 0x20 the form at the entrance (W), 0x40 the read under way (V).
    //                               11 14 15 18 20 21 22
    const std::vector<Row> common = {
        /* 0 */ {0, 0x6C, {1, 0, 0, 0, 0, 0, 0}, "nothing in the path"},
        /* 1 */ {0, 0x4C, {1, 0, 0, 0, 1, 0, 1}, "at the entrance"},
        /* 2 */ {0, 0x20, {0, 0, 0, 1, 1, 1, 0}, "taken in, reading"},
        /* 3 */ {0, 0x60, {0, 0, 0, 1, 0, 1, 0}, "read, at top and bottom"},
        /* 4 */ {0, 0x68, {1, 1, 1, 0, 0, 1, 0}, "at the exit, the top sensor alone"},
    };
    // The N219 reads both path flags from bit 5 in this form, and its item 18 is the top sensor.
    std::vector<Row> n219 = common;
    n219[4].items = {1, 1, 1, 1, 0, 1, 0};
    // The G9k reads the inkjet layout: the third byte's 0x02 waiting, 0x08 feeding, 0x20 and 0x40
    // the path flags; the fourth byte's 0x01 top and 0x02 bottom.
    const std::vector<Row> g9k = {
        /* 0 */ {0x60, 0x03, {1, 0, 0, 0, 0, 0, 0}, "nothing in the path"},
        /* 1 */ {0x02, 0x03, {1, 1, 0, 0, 1, 0, 1}, "waiting, a form at the entrance"},
        /* 2 */ {0x00, 0x00, {0, 0, 0, 1, 1, 1, 1}, "held at top and bottom"},
        /* 3 */ {0x68, 0x03, {1, 0, 1, 0, 0, 0, 0}, "feeding"},
    };
    const Family families[] = {
        {"CPtrCommonState", maker<CPtrCommonState>(), common},
        {"CPtrY4k2State", maker<CPtrY4k2State>(), common},
        {"CPtrN219State", maker<CPtrN219State>(), n219},
        {"CPtrG9kState", maker<CPtrG9kState>(), g9k},
    };
    for (const Family& f : families) {
        for (size_t i = 0; i < f.rows.size(); ++i) {
            const Row& row = f.rows[i];
            auto state = f.make(0);
            state->InitInstance();
            state->SetState(1, status(row.b2, row.b3));
            for (size_t k = 0; k < std::size(kItems); ++k)
                EXPECT_EQ(state->IsState(kItems[k], kSlip), row.items[k])
                    << f.name << " row " << i << " (" << row.what << "): item " << kItems[k];
        }
    }
}

TEST(OneValueState, CapAsbBitZeroWaitsForTheFirstStatusAgainAfterARelease)
{
    const std::pair<const char*, Make> families[] = {
        {"CPtrCommonState", maker<CPtrCommonState>()},
        {"CPtrY4k2State", maker<CPtrY4k2State>()},
        {"CPtrN219State", maker<CPtrN219State>()},
        {"CPtrG9kState", maker<CPtrG9kState>()},
    };
    for (const auto& [name, make] : families) {
        for (LONG capAsb : {1, 0}) {
            SCOPED_TRACE(std::string(name) + " CapASB " + std::to_string(capAsb));
            auto state = make(capAsb);
            LONG ext = -1;
            EXPECT_EQ(state->IsState(21, kSlip), -1) << "before InitInstance";
            EXPECT_EQ(state->CheckError(&ext), OPOS_E_ILLEGAL);
            state->InitInstance();
            const LONG waiting = capAsb ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
            const LONG waitingExt = capAsb ? OPOS_EX_NO_REPLY : 0;
            EXPECT_EQ(state->CheckError(&ext), waiting);
            EXPECT_EQ(ext, waitingExt);
            EXPECT_EQ(state->CheckCondition(10, 0, 0, 0, &ext), waiting);
            EXPECT_EQ(ext, waitingExt);
            state->SetState(1, status(0, 0));
            EXPECT_EQ(state->CheckError(&ext), OPOS_SUCCESS);
            EXPECT_EQ(state->IsState(21, kSlip), 1);
            state->Release();
            EXPECT_EQ(state->CheckError(&ext), waiting) << "released: no status any more";
            EXPECT_EQ(ext, waitingExt);
        }
    }
}

}   // namespace
