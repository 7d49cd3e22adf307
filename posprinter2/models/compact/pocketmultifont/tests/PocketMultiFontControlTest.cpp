// The multi-font compact controls on device core B's double with a ManualClock: the claim's writes
// in order with the printer put into UTF-8 (FS ( C 2 0 0x30 2 right after ESC @) and GS P by
// class (180 for the q72 control, 203 for the others, none for the q98 control), the options at
// open with the default character set, the multi-font output and DirectIO 2100.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontCtl.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontProperty.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;
using namespace compactclaim;

const std::string kUtf8("\x1C\x28\x43\x02\x00\x30\x02", 7);
const std::string kMultiFontInitialise = claim::kInitHead + "\x1B\x40" + kUtf8 + kInitTail;
const std::string k0("_0\0", 3), k1("_1\0", 3);

// A store that keeps what the control writes to the receipt while recording: (id, value) pairs.
using StoreWrites = std::vector<std::pair<LONG, LONG>>;
template <class Store> class RecordingStore : public Store {
public:
    using Store::Store;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override
    {
        if (recording && station == 0) written.push_back({id, value});
        Store::SetPropertyNumber(id, value, station, internal);
    }
    StoreWrites written;
    bool recording = false;
};

// The class's control with its store recording.
template <class Control, class Factory, class Store> class StoreRecorded : public Control {
public:
    using Control::Control;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override { return new RecordedFactory; }
    RecordingStore<Store>& RecordedStore()
    {
        return *static_cast<RecordingStore<Store>*>(this->GetProperty());
    }

private:
    class RecordedFactory : public Factory {
    public:
        CPtrBaseProperty* CreateProperty(KitSoProperty* base) override
        {
            return printerkit::MakePart<RecordingStore<Store>>(base);
        }
    };
};

class PocketMultiFontControlTest : public CompactControlFixture {
protected:
    // The class's control, claimed with the paper record given.
    using Make = std::function<CPtrCompactFamilyCtl&(std::optional<DWORD>)>;
    template <class C> Make make()
    {
        return [this](std::optional<DWORD> paperIndex) -> CPtrCompactFamilyCtl& {
            return claimedControl<C>(paperIndex);
        };
    }
    LONG property(CPtrCommonCtl& c, LONG id, LONG station = 0)
    {
        return c.GetProperty()->GetPropertyNumber(id, station, 1);
    }
};

// Every write of the claim with the setting not made: the q64II, JQ-q64, q64III and q72 controls
// ask value 112 first, the q98 control value 113 first; each initialisation carries FS ( C after
// ESC @; GS P follows it for the paper records 1 and 3 by class.
TEST_F(PocketMultiFontControlTest, ClaimBytesInOrder)
{
    struct Row {
        const char* what;
        Make make;
        std::optional<DWORD> paperIndex;
        std::string motionUnits;   // empty: none
        bool widthFirst;
    };
    const Row rows[] = {
        /* 0 */ {"q64II", make<CPtrPocketMultiFontCtl>(), {}, "", true},
        /* 1 */ {"q64II", make<CPtrPocketMultiFontCtl>(), 1, kMotion203, true},
        /* 2 */ {"JQ-q64", make<CPtrJ64Ctl>(), 1, kMotion203, true},
        /* 3 */ {"q64III", make<CPtrq64IIICtl>(), 3, kMotion203, true},
        /* 4 */ {"q72", make<CPtrPocket2MultiFontCtl>(), 3, kMotion180, true},
        /* 5 */ {"q72", make<CPtrPocket2MultiFontCtl>(), 2, "", true},
        /* 6 */ {"q98", make<CPtrPocket98MultiFontCtl>(), 3, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << (&row - rows) << " " << row.what);
        CPtrCompactFamilyCtl& c = row.make(row.paperIndex);
        claimWith(c, k1, k0);
        EXPECT_EQ(restarted, 1);
        std::vector<Write> expected = {
            {kSelect + claim::kRealtimeRequest}, {kMultiFontInitialise}, {kSerial}};
        const auto motionUnits = [&] {
            if (!row.motionUnits.empty()) expected.push_back({row.motionUnits, true});
        };
        motionUnits();
        if (row.widthFirst) expected.push_back({kSelect + kInfo112});
        for (const std::string& w : {kSelect + kInfo113, kSelect + kInfo112, kSelect + settingWrite('C'),
                                     kMultiFontInitialise, kSerial})
            expected.push_back({w});
        motionUnits();
        expected.insert(expected.end(), {{kIds}, {kSetup}});
        EXPECT_TRUE(writesAre(expected)) << ::testing::PrintToString(fake->writes());
        dropControl();
        removeValue(u"OptionPaperIndex");
    }
}

// The options at open: GS P pending for the paper record 3 except on the q98 control, then
// "OptionDefaultCharacterSet" into the receipt's 1039 after the compact options, the q72 control's
// cutter type from "OptionCutterCmdType" (7: 52) after it.
TEST_F(PocketMultiFontControlTest, DefaultOptionsByClass)
{
    using Q64II = StoreRecorded<CPtrPocketMultiFontCtl, CPtrPocketMultiFontInstanceFactory,
                                CPtrPocketMultiFontProperty>;
    using Q72 = StoreRecorded<CPtrPocket2MultiFontCtl, CPtrPocket2MultiFontInstanceFactory,
                              CPtrPocket2MultiFontProperty>;
    using Q98 = StoreRecorded<CPtrPocket98MultiFontCtl, CPtrPocket98MultiFontInstanceFactory,
                              CPtrPocket98MultiFontProperty>;
    struct Row {
        const char* what;
        std::function<CPtrCompactFamilyCtl&(StoreWrites*&)> open;
        bool cutter, pending;
    };
    const auto opened = [&]<class C>(StoreWrites*& written) -> CPtrCompactFamilyCtl& {
        auto& c = build<C>();
        c.RecordedStore().recording = true;
        written = &c.RecordedStore().written;
        return c;
    };
    using Open = std::function<CPtrCompactFamilyCtl&(StoreWrites*&)>;
    const Row rows[] = {
        /* 0 */ {"q64II", Open([&](StoreWrites * &w) -> auto& { return opened.operator()<Q64II>(w); }), false,
                 true},
        /* 1 */
        {"q72", Open([&](StoreWrites * &w) -> auto& { return opened.operator()<Q72>(w); }), true, true},
        /* 2 */
        {"q98", Open([&](StoreWrites * &w) -> auto& { return opened.operator()<Q98>(w); }), false, false},
    };
    setDword(kDeviceKey, u"OptionCutterCmdType", 7);
    setDword(kDeviceKey, u"OptionPaperIndex", 3);
    setDword(kDeviceKey, u"OptionDefaultCharacterSet", 949);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StoreWrites* written = nullptr;
        CPtrCompactFamilyCtl& c = row.open(written);
        c.ApplyDefaultOptions();
        EXPECT_EQ(c.MotionUnitsPending(), row.pending);
        StoreWrites last = {{stid::Paper, 16}, {1039, 949}};
        if (row.cutter) last.push_back({stid::Cutter, 52});
        ASSERT_GE(written->size(), last.size());
        EXPECT_EQ(StoreWrites(written->end() - static_cast<long>(last.size()), written->end()), last);
        dropControl();
    }
}

// The multi-font output: the strike-through escapes leave the print data and the font priority
// for CharacterSet goes in front of the printed text; DirectIO 2100 answers on the q98 control
// alone.
TEST_F(PocketMultiFontControlTest, OutputAndSensorStatus)
{
    struct Row {
        const char* what;
        std::function<CPtrCommonCtl&()> open;
        LONG sensorRc;
    };
    const Row rows[] = {
        /* 0 */ {"q64II", [&]() -> CPtrCommonCtl& { return build<CPtrPocketMultiFontCtl>(); },
                 OPOS_E_ILLEGAL},
        /* 1 */ {"q72", [&]() -> CPtrCommonCtl& { return build<CPtrPocket2MultiFontCtl>(); }, OPOS_E_ILLEGAL},
        /* 2 */ {"q98", [&]() -> CPtrCommonCtl& { return build<CPtrPocket98MultiFontCtl>(); }, OPOS_SUCCESS},
    };
    // The priority for 949 (command 120 with 1 and 4): FS ( C 3 0 0x3C 0 0x29 and FS ( C 3 0 0x3C 1 0.
    const std::string priority949("\x1C\x28\x43\x03\x00\x3C\x00\x29\x1C\x28\x43\x03\x00\x3C\x01\x00", 16);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPtrCommonCtl& c = row.open();
        enable(c);
        c.GetProperty()->SetPropertyNumber(PIDXPtr_CharacterSet, 949, -1, 1);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.PrintNormal(PTR_S_RECEIPT, "A\x1b|1stCB\x1b|2stCC\n", &ext); }),
                  OPOS_SUCCESS)
            << ext;
        const std::string all = allWrites();
        EXPECT_NE(all.find(priority949), std::string::npos);
        EXPECT_EQ(all.find("\x1b|1stC"), std::string::npos);
        LONG data = 7;
        EXPECT_EQ(run([&] { return c.DirectIO(2100, &data, nullptr, &ext); }), row.sensorRc);
        dropControl();
    }
}

}   // namespace

}   // namespace posprinter2::testing
