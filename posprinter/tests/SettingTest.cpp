// The setting part and its family variants: which commands go in front of an output, in which
// order, after which recorded state. A recording builder keeps the ids the part asked for and
// answers with the real builder's bytes (and the family commands' bytes for the ids the common
// builder does not know). The expected orders are those of the sequences; each row's bytes are
// checked to be the builder's answers in that order.
#include "printerkit/parts/tests/CommandRows.h"

#include "printerkit/parts/CPtrSetting.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "posprinter/models/standard/common/CPtrC38MltSetting.h"
#include "posprinter/models/standard/common/CPtrC464MltSetting.h"
#include "posprinter/models/mobile/f47/CPtrF47Setting.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "posprinter/models/impact/n576/CPtrN576Setting.h"
#include "posprinter/models/slip/y3k/CPtrY3kSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <functional>
#include <memory>
#include <thread>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

using namespace plat::opos;

struct Call {
    LONG id, station, p1, p2, p3, p4, p5;
    bool operator==(const Call&) const = default;
};

std::string show(const std::vector<Call>& calls)
{
    std::string s;
    for (const Call& c : calls)
        s += "[" + std::to_string(c.id) + " s" + std::to_string(c.station) + " " + std::to_string(c.p1) +
            " " + std::to_string(c.p2) + "] ";
    return s;
}

class RecordingRcmd : public CPtrCommonRcmd {
public:
    using CPtrCommonRcmd::CPtrCommonRcmd;
    using CPtrCommonRcmd::GetCommand;
    CStringEx GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5) override
    {
        calls.push_back({id, station, p1, p2, p3, p4, p5});
        if (id == 10001) return bytesOf({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30});
        if (id == 10005) {
            auto in = [](LONG v, LONG lo, LONG hi) { return v >= lo && v <= hi; };
            if (!in(p2, 1, 65535) || !in(p3, 1, 65535) || !in(p4, 0, 65535) || !in(p1, 1, 3)) return {};
            return bytesOf({0x1D, 0x28, 0x50, 0x08, 0x00, 0x30, BYTE(p2), BYTE(p2 >> 8), BYTE(p3),
                            BYTE(p3 >> 8), BYTE(p4), BYTE(p4 >> 8), BYTE(p1)});
        }
        return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    }
    std::vector<LONG> ids() const
    {
        std::vector<LONG> out;
        for (const Call& c : calls) out.push_back(c.id);
        return out;
    }
    std::vector<Call> calls;

private:
    static CStringEx bytesOf(std::initializer_list<BYTE> b)
    {
        CStringEx s;
        s.insert(s.end(), b.begin(), b.end());
        return s;
    }
};

// A receipt, slip and journal on which every setting command builds bytes.
const std::vector<Value> kStations = {
    {8527, 0, 1}, {8544, 1, 1}, {8513, 2, 1}, {stid::FunctionFlags, 0, 0x7}, {stid::FunctionFlags, 1, 0x7},
    {8529, 0, 1}, {8529, 1, 1}, {8505, 0, 1}, {pid::LineStartForm, -1, 1}, {stid::Head, 0, 3},
    {stid::Head, 1, 3}, {8002, -1, 437}, {8010, 0, 30}, {8010, 1, 24}, {8010, 2, 24},
    {stid::FontIndex, 0, 1}, {stid::FontIndex, 1, 0}, {8007, 0, 0}, {stid::HalfLineHeight, 0, 0},
    {kInternationalAvailable, 0, 0}, {stid::FontCellWidth, 0, 1}, {8017, 0, 24}, {8018, 0, 30},
    {stid::ThaiBase, 0, 6}, {stid::LfMax, 0, 255},
};

// What an output record of the port part says: settings recorded (Options 1), line ended or not.
PTR_DATA_INFO recordOf(LONG station, LONG rotation = 1, bool endsLine = true, bool record = true)
{
    PTR_DATA_INFO info;
    info.Station = station;
    info.Rotation = rotation;
    info.Control = endsLine ? PtrControl::EndsLine : 0;
    info.Options = record ? PtrOption::Settings : 0;
    return info;
}

template <class Setting = CPtrSetting> struct Rig {
    explicit Rig(const std::vector<Value>& extra = {}) : store(kStations)
    {
        for (const Value& v : extra) store.set(v);
    }
    TableProperty store;
    CPtrBaseProperty* storePtr = &store;
    RecordingRcmd rcmd{&storePtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    Setting setting{&storePtr, &rcmdPtr};

    // The ids of the commands in the order their bytes stand in the result (every command of these
    // stations builds bytes, so the result is the builder's answers one after another); commands
    // that answered nothing follow in the order they were asked.
    std::vector<LONG> build(const std::function<CStringEx(Setting&)>& op)
    {
        rcmd.calls.clear();
        const CStringEx got = op(setting);
        const std::vector<Call> asked = rcmd.calls;
        RecordingRcmd again{&storePtr};
        std::vector<CStringEx> answers;
        for (const Call& c : asked)
            answers.push_back(again.GetCommand(c.id, c.station, c.p1, c.p2, c.p3, c.p4, c.p5));
        std::vector<bool> used(asked.size(), false);
        last.clear();
        size_t pos = 0;
        while (pos < got.size()) {
            size_t i = 0;
            for (; i < asked.size(); ++i) {
                const CStringEx& a = answers[i];
                if (!used[i] && !a.empty() && pos + a.size() <= got.size() &&
                    std::equal(a.begin(), a.end(), got.begin() + static_cast<std::ptrdiff_t>(pos)))
                    break;
            }
            if (i == asked.size()) {
                ADD_FAILURE() << "bytes at " << pos << " are no answer of the builder: " << hex(got);
                break;
            }
            used[i] = true;
            last.push_back(asked[i]);
            pos += answers[i].size();
        }
        // A command that answered nothing stands after the one asked just before it.
        for (size_t i = 0; i < asked.size(); ++i) {
            if (used[i]) continue;
            EXPECT_TRUE(answers[i].empty()) << "command " << asked[i].id << " asked but left out";
            auto at = last.begin();
            if (i > 0) {
                at = std::find(last.begin(), last.end(), asked[i - 1]);
                if (at != last.end()) ++at;
            }
            last.insert(at, asked[i]);
            used[i] = true;
        }
        lastBytes = got;
        std::vector<LONG> ids;
        for (const Call& c : last) ids.push_back(c.id);
        return ids;
    }
    std::vector<LONG> settingFor(LONG station, LONG rotation = 1, LONG force = 0)
    {
        return build([&](Setting& s) { return s.MakeSettingCommand(station, rotation, force); });
    }
    const Call* find(LONG id) const
    {
        for (const Call& c : last)
            if (c.id == id) return &c;
        return nullptr;
    }
    std::vector<Call> last;
    CStringEx lastBytes;
};

using Ids = std::vector<LONG>;
const Ids kFullUpright = {50, 51, 24, 25, 97, 102, 35, 104, 95, 32, 39};

TEST(Setting, NewObjectSendsEverything)
{
    Rig<> r;
    EXPECT_EQ(r.settingFor(0), kFullUpright);
    EXPECT_EQ(r.find(50)->p1, -2) << "no second station in a full set";
    EXPECT_EQ(r.find(32)->p1, 30);
    EXPECT_EQ(r.find(32)->p2, 1);
    EXPECT_EQ(r.find(35)->p1, 1);
    EXPECT_FALSE(r.lastBytes.empty());
    SettingValues v;
    EXPECT_EQ(r.setting.GetSentSettings(&v), OPOS_E_ILLEGAL);
    EXPECT_EQ(v.Station, -1);
    EXPECT_EQ(r.setting.GetSelectedStation(), -2);
    // Not a station: only the line-start command, and only when asked for and needed.
    EXPECT_EQ(r.settingFor(3, 1, 1), Ids{});
    r.setting.SetSentFromProperties(recordOf(-1, 1, false));
    EXPECT_EQ(r.settingFor(3, 1, 1), Ids{110});
    EXPECT_EQ(r.last[0].station, 0);
}

TEST(Setting, RecordedStationSendsOnlyWhatChanged)
{
    struct Row {
        const char* what;
        std::vector<Value> change;   // applied after recording the receipt
        bool endsLine;
        LONG force;
        Ids expected;
    };
    const Row rows[] = {
        /* 0 */ {"nothing changed", {}, true, 1, {}},
        /* 1 */ {"line open, line start forced", {}, false, 1, {110}},
        /* 2 */ {"line open, not forced", {}, false, 0, {}},
        /* 3 */ {"line spacing only", {{8010, 0, 40}}, true, 0, {51, 32}},
        /* 4 */ {"line spacing, line start forced", {{8010, 0, 40}}, false, 1, {110, 51, 32}},
        /* 5 */ {"font only", {{stid::FontIndex, 0, 0}}, true, 0, {35}},
        /* 6 */ {"half height", {{stid::HalfLineHeight, 0, 1}}, true, 0, {104}},
        /* 7 */ {"letter quality", {{8007, 0, 1}}, true, 0, {95}},
        /* 8 */ {"character set", {{8002, -1, 850}}, true, 0, {102}},
        /* 9 */
        {"everything but the station",
         {{8010, 0, 40}, {stid::FontIndex, 0, 0}, {stid::HalfLineHeight, 0, 1}, {8007, 0, 1},
          {8002, -1, 850}},
         true,
         0,
         {51, 102, 35, 104, 95, 32}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].what);
        Rig<> r;
        r.settingFor(0);
        r.setting.SetSentFromProperties(recordOf(0, 1, rows[i].endsLine));
        for (const Value& v : rows[i].change) r.store.set(v);
        EXPECT_EQ(r.settingFor(0, 1, rows[i].force), rows[i].expected) << show(r.last);
        SettingValues v;
        EXPECT_EQ(r.setting.GetSentSettings(&v), OPOS_SUCCESS);
        EXPECT_EQ(v.Station, 0);
        EXPECT_EQ(r.setting.GetSelectedStation(), 0);
    }
}

TEST(Setting, ChangedSetOrderWithEveryChange)
{
    // The journal was recorded last; the receipt's changed set (as a family builder calls it) then
    // has a station change, an upside-down change and every value changed.
    Rig<> r;
    r.setting.SetSentSettings(0, 1, 1, 437, 0, 1, 0, 30);
    r.setting.SetSentSettings(2, 1, 1, 437, 0, 0, 0, 24);
    r.store.set({8010, 0, 40});
    r.store.set({stid::FontIndex, 0, 0});
    r.store.set({stid::HalfLineHeight, 0, 1});
    r.store.set({8007, 0, 1});
    r.store.set({8002, -1, 850});
    EXPECT_EQ(r.build([](CPtrSetting& s) { return s.MakeChangedSettings(0, 259, 1); }),
              (Ids{110, 51, 50, 97, 102, 35, 104, 95, 32}))
        << show(r.last);
    EXPECT_EQ(r.find(50)->p1, 50) << "changed sets name no second station with 50";
}

TEST(Setting, SelectingAStationMarksTheOthersStale)
{
    Rig<> r;
    r.settingFor(1);
    r.setting.SetSentFromProperties(recordOf(1));
    r.setting.SetSentSettings(0, 1, 0, 437, 0, 1, 0, 30);   // receipt recorded: slip stale now
    EXPECT_EQ(r.settingFor(1).front(), 50) << "slip sends its full set";
    r.setting.SetSentFromProperties(recordOf(1));
    r.setting.SelectStation(1);   // the slip again: nothing changes for it
    EXPECT_EQ(r.settingFor(1), Ids{});
    EXPECT_EQ(r.settingFor(0), kFullUpright) << "receipt went stale when the slip was recorded";
    r.setting.SelectStation(7);
    EXPECT_EQ(r.setting.GetSelectedStation(), 1) << "no station: nothing changes";
    r.setting.InvalidateAll();
    EXPECT_EQ(r.settingFor(1).size(), kFullUpright.size());
}

TEST(Setting, Rotations)
{
    Rig<> r;
    // Sideways: no alignment, margin or upside-down; spacing asked with p2 0.
    EXPECT_EQ(r.settingFor(0, 257), (Ids{50, 51, 102, 35, 104, 95, 32, 39}));
    EXPECT_EQ(r.find(32)->p2, 0);
    r.setting.SetSentFromProperties(recordOf(0, 259));
    EXPECT_EQ(r.settingFor(0, 258), Ids{}) << "a changed set never compares a sideways rotation";
    EXPECT_EQ(r.settingFor(0, 1), Ids{97});
    for (LONG bad : {0, 2, 256}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(r.settingFor(0, bad), Ids{});
        r.setting.InvalidateAll();
        EXPECT_EQ(r.settingFor(0, bad), Ids{});
        EXPECT_EQ(
            r.build([&](CPtrSetting& s) { return s.MakeSettingCommandFor(0, bad, 0, 437, 0, 0, 0, 30, 0); }),
            Ids{});
        r.setting.SetSentFromProperties(recordOf(0, 259));
    }
}

TEST(Setting, CodeTableOfThaiAndVietnamese)
{
    Rig<> r({{8002, -1, 874}, {pid::TableChoice, -1, 20},
             {pid::OnePassThai, -1, 1}});   // one-pass: not the Thai road
    r.settingFor(0);
    r.setting.SetSentFromProperties(recordOf(0));
    EXPECT_EQ(r.settingFor(0), Ids{});
    r.store.set({pid::TableChoice, -1, 21});
    EXPECT_EQ(r.settingFor(0), Ids{102}) << "same set, new table";
    EXPECT_EQ(r.settingFor(0), Ids{}) << "the new table was noted";
}

TEST(Setting, SlipPaperTypeOnlyInFullSets)
{
    Rig<> r({{pid::SlipPaperOption, -1, 1}, {pid::SlipPaperType, -1, 2}});
    const Ids ids = r.settingFor(1);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), 134);
    EXPECT_EQ(r.find(134)->p1, 2);
    r.setting.SetSentFromProperties(recordOf(1));
    r.store.set({8010, 1, 30});
    EXPECT_EQ(r.settingFor(1), (Ids{51, 32}));
    EXPECT_EQ(r.settingFor(0).back(), 39) << "the receipt has no paper type";
}

TEST(Setting, RecordingRules)
{
    Rig<> r;
    r.setting.SetSentFromProperties(recordOf(0, 1, false, false));
    SettingValues v;
    EXPECT_EQ(r.setting.GetSentSettings(&v), OPOS_E_ILLEGAL) << "record bit clear: only the line-start flag";
    EXPECT_EQ(v.LineStart, 1);
    // Sideways font rule: a narrow font with letter-quality method 1 or 2 prints sideways as font 0.
    for (LONG method : {1, 2, 3}) {
        SCOPED_TRACE(method);
        Rig<> s({{stid::FontCharType, 0, 2}, {stid::Head, 0, method}, {stid::FontIndex, 0, 3}});
        s.settingFor(0, 257);
        EXPECT_EQ(s.find(35)->p1, method == 3 ? 3 : 0);
        s.settingFor(0, 1);
        EXPECT_EQ(s.find(35)->p1, 3) << "upright keeps the font";
        s.setting.SetSentSettings(0, 258, 0, 437, 0, 3, 0, 30);
        s.setting.GetSentSettings(&v);
        EXPECT_EQ(v.Font, method == 3 ? 3 : 0);
        EXPECT_EQ(v.Rotation, 1) << "sideways recorded as normal";
    }
}

TEST(Setting, ExplicitValues)
{
    Rig<> r;
    EXPECT_EQ(r.build([](CPtrSetting& s) { return s.MakeSettingCommandFor(0, 1, 0, 850, 0, 2, 0, 40, 0); }),
              kFullUpright);
    EXPECT_EQ(r.find(50)->p1, 50);
    EXPECT_EQ(r.find(102)->p1, 850);
    EXPECT_EQ(r.find(35)->p1, 2);
    r.setting.SetSentSettings(0, 1, 1, 850, 0, 2, 0, 40);
    EXPECT_EQ(r.build([](CPtrSetting& s) { return s.MakeSettingCommandFor(0, 1, 0, 850, 0, 2, 0, 40, 1); }),
              Ids{110});
    EXPECT_EQ(r.build([](CPtrSetting& s) { return s.MakeSettingCommandFor(0, 259, 0, 850, 0, 2, 0, 44, 0); }),
              (Ids{110, 51, 97, 32}))
        << "a rotation change counts as changed: the open line gets its line start";
}

TEST(Setting, ThaiSetsTakeTheThaiLineSpacing)
{
    // RecLineSpacing 30 + 6 - RecLineHeight 24 = 12.
    Rig<> r({{8002, -1, 874}});
    r.settingFor(0);
    EXPECT_EQ(r.find(32)->p1, 12);
    r.setting.SetSentSettings(0, 1, 0, 874, 0, 1, 0, 12);
    EXPECT_EQ(r.settingFor(0), Ids{});
    r.store.set({8018, 0, 40});
    EXPECT_EQ(r.settingFor(0), (Ids{51, 32}));
    EXPECT_EQ(r.find(32)->p1, 22);
}

TEST(Setting, CallbacksAndPrintingAtOnce)
{
    // The port thread invalidates and reads while the application builds and records.
    Rig<> r;
    std::thread port([&] {
        for (int i = 0; i < 2000; ++i) {
            r.setting.InvalidateAll();
            SettingValues v;
            r.setting.GetSentSettings(&v);
            r.setting.SelectStation(i % 3);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        CPtrBaseSetting& s = r.setting;
        (void)s.MakeSettingCommand(i % 3, 1, 1);
        s.SetSentFromProperties(recordOf(i % 3));
        if (i % 3 == 0) r.rcmd.calls.clear();
    }
    port.join();
}

TEST(Setting, EveryTransactionStartsWithTheFullSet)
{
    // The transaction part owns a common setting part: each transaction's buffer starts with the
    // full set and unchanged pieces add nothing between them, the second transaction as the first.
    TableProperty store(kStations);
    CPtrBaseProperty* storePtr = &store;
    CPtrCommonRcmd rcmd{&storePtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    CPtrTransaction receipt{0, &storePtr, &rcmdPtr};
    CPtrSetting reference{&storePtr, &rcmdPtr};
    const CStringEx full = reference.MakeSettingCommand(0, 1, 0);
    ASSERT_FALSE(full.empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        receipt.SetControl(CPtrBaseTransaction::kTransaction);
        for (const char* piece : {"a\n", "b\n"}) {
            CStringEx data;
            data.AppendText(piece);
            ASSERT_EQ(receipt.AddData(data, recordOf(0)), OPOS_SUCCESS);
        }
        CStringEx out;
        ASSERT_EQ(receipt.GetData(out), OPOS_SUCCESS);
        CStringEx expected = full;
        expected.AppendText("a\nb\n");
        EXPECT_EQ(hex(out), hex(expected)) << "full set once, nothing between unchanged pieces";
        receipt.SetControl(CPtrBaseTransaction::kNormal);
    }
}

// ------------------------------------------------------------------ family variants

TEST(SettingVariants, N576EndsEveryFullSetWithItsMode)
{
    Rig<CPtrN576Setting> r;
    Ids full = kFullUpright;
    full.push_back(10001);
    EXPECT_EQ(r.settingFor(0), full);
    EXPECT_EQ(r.settingFor(0, 2), Ids{10001}) << "also when the rotation leaves the rest empty";
    r.setting.SetSentFromProperties(recordOf(0));
    EXPECT_EQ(r.settingFor(0), Ids{}) << "changed sets as the common part";
}

template <class Setting> void mltThaiRows(bool comparesByProperty)
{
    const std::vector<Value> thai = {{8002, -1, 874}, {pid::SlipPaperOption, -1, 1},
                                     {pid::SlipPaperType, -1, 1}, {stid::SlipRotateFont, 1, 1}};
    {
        Rig<Setting> r(thai);
        const Ids ids = r.settingFor(1, 257);
        EXPECT_EQ(ids, (Ids{50, 51, 102, 35, 104, 95, 32, 39})) << "35, never 128; no paper type";
        r.settingFor(1, 1);
        EXPECT_NE(r.find(35), nullptr);
    }
    Rig<Setting> r(thai);
    r.settingFor(0);   // notes the code table
    // C38 remembers the property's spacing (it compares with it), C464 the Thai one.
    const LONG remembered = comparesByProperty ? 30 : 12;
    r.setting.SetSentSettings(0, 1, 0, 874, 0, 1, 0, remembered);
    r.store.set({stid::FontIndex, 0, 0});
    EXPECT_EQ(r.settingFor(0), Ids{35});
    r.setting.SetSentSettings(0, 1, 0, 874, 0, 0, 0, remembered);
    r.store.set({8018, 0, 40});   // the Thai spacing moves, the property does not
    EXPECT_EQ(r.settingFor(0), comparesByProperty ? Ids{} : (Ids{51, 32}));
    r.store.set({8010, 0, 36});
    EXPECT_EQ(r.settingFor(0), (Ids{51, 32}));
    EXPECT_EQ(r.find(32)->p1, 22) << "the Thai value is sent";
}

TEST(SettingVariants, MultilingualThaiSets)
{
    {
        SCOPED_TRACE("C464");
        mltThaiRows<CPtrC464MltSetting>(false);
    }
    {
        SCOPED_TRACE("C38");
        mltThaiRows<CPtrC38MltSetting>(true);
    }
    {
        SCOPED_TRACE("C382");
        mltThaiRows<CPtrC382MltSetting>(true);
    }
    Rig<CPtrC464MltSetting> plain({{pid::SlipPaperOption, -1, 1}});
    EXPECT_EQ(plain.settingFor(1).back(), 134) << "outside Thai the common full set";
}

TEST(SettingVariants, F47SendsTheFontInEveryChangedSet)
{
    Rig<CPtrF47Setting> r;
    r.settingFor(0);
    r.setting.SetSentFromProperties(recordOf(0));
    EXPECT_EQ(r.settingFor(0), Ids{35});
    r.store.set({8002, -1, 850});
    r.store.set({stid::HalfLineHeight, 0, 1});
    EXPECT_EQ(r.settingFor(0), (Ids{102, 35, 104}));
}

TEST(SettingVariants, G9444)
{
    const std::vector<Value> inkjet = {{8601, -1, 2}, {8020, 0, 576}, {stid::PageMax, 0, 360}};
    Rig<CPtrG9444Setting> r(inkjet);
    EXPECT_EQ(r.settingFor(0), (Ids{50, 51, 10005, 24, 25, 97, 102, 35, 104, 95, 32, 39}));
    const Call* mode = r.find(10005);
    EXPECT_EQ(mode->p1, 1) << "8601 = 2 gives mode 1";
    EXPECT_EQ(mode->p2, 576);
    EXPECT_EQ(hex(r.rcmd.GetCommand(10005, 0, 1, 576, 360, 0, -1)),
              "1D 28 50 08 00 30 40 02 68 01 00 00 01 ");
    r.setting.SetSentFromProperties(recordOf(0));
    EXPECT_EQ(r.settingFor(0), Ids{});
    r.store.set({8601, -1, 3});
    r.store.set({stid::FontIndex, 0, 0});
    EXPECT_EQ(r.settingFor(0), Ids{35});
    // No Thai road, no paper type; the typeface the slip received asks font value 2.
    Rig<CPtrG9444Setting> t(
        {{8601, -1, 9}, {8002, -1, 874}, {g9444id::TypefaceStateSaved, 1, 1}, {pid::SlipPaperOption, -1, 1},
         {8020, 1, 0}});
    t.settingFor(1);
    EXPECT_EQ(t.find(35)->p1, 2);
    EXPECT_EQ(t.find(10005)->p1, 3);
    EXPECT_EQ(t.find(32)->p1, 24) << "the property, not the Thai value";
    EXPECT_EQ(t.find(134), nullptr);
    EXPECT_EQ(
        t.build([](CPtrG9444Setting& s) { return s.MakeSettingCommandFor(0, 1, 0, 437, 0, 1, 0, 30, 0); }),
        (Ids{50, 51, 10005, 24, 25, 97, 102, 35, 104, 95, 32, 39}));
}

TEST(SettingVariants, Y3kSelectsTheSlipFace)
{
    const std::vector<Value> slip = {{8555, 1, 1}, {pid::SlipPaperOption, -1, 1}};
    Rig<CPtrY3kSetting> r(slip);
    EXPECT_EQ(r.settingFor(1, 257), (Ids{50, 51, 70, 102, 35, 104, 95, 32, 39}))
        << "sideways too; no paper type";
    EXPECT_EQ(r.settingFor(1, 1), (Ids{50, 51, 24, 25, 97, 70, 102, 35, 104, 95, 32, 39}));
    EXPECT_EQ(r.settingFor(0), kFullUpright) << "the receipt has no face";
    EXPECT_EQ(
        r.build([](CPtrY3kSetting& s) { return s.MakeSettingCommandFor(1, 1, 0, 437, 0, 0, 0, 24, 0); }),
        (Ids{50, 51, 24, 25, 97, 70, 102, 35, 104, 95, 32, 39}));
    Rig<CPtrY3kSetting> thai({{8555, 1, 1}, {pid::SlipPaperOption, -1, 1}, {8002, -1, 874}});
    const Ids ids = thai.settingFor(1);
    EXPECT_EQ(ids.back(), 134) << "the Thai full set is the common one";
    EXPECT_EQ(thai.find(70), nullptr);
}

}   // namespace
}   // namespace posprinter::testing
