// The inkjet slip family's setting parts over the models' stores and a builder that writes each
// command as its id (with the arguments that matter here): the full and changed sequences, the
// page layout after the station, the spacing behind the setting station, the Thai code page sent
// again, sideways and refused directions, the line start, the width code, and the OCR-B font.
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSetting.h"
#include "posprinterlegacy/models/inkjet/g9k/G9kIds.h"
#include "posprinterlegacy/output/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace {

using namespace posprinterlegacy;
using posshared::CStringEx;

// "51(-2)", "10005(1,480,880,0)", "36(0)", "33(30,1)"; every other command its id alone.
struct NamingRcmd : CPtrCommonRcmd {
    using CPtrCommonRcmd::CPtrCommonRcmd;
    CStringEx GetCommand(LONG id, LONG, LONG p1, LONG p2, LONG p3, LONG p4, LONG) override
    {
        std::string text = std::to_string(id);
        if (id == 51 || id == 36) text += "(" + std::to_string(p1) + ")";
        if (id == 33) text += "(" + std::to_string(p1) + "," + std::to_string(p2) + ")";
        if (id == 10005)
            text += "(" + std::to_string(p1) + "," + std::to_string(p2) + "," + std::to_string(p3) + "," +
                std::to_string(p4) + ")";
        text += " ";
        return CStringEx(reinterpret_cast<const BYTE*>(text.data()), text.size());
    }
};

template <class Store, class Setting> struct Tracker {
    Tracker() { store.InitProperties(u""); }
    void capture(LONG station, LONG rotation = 1, bool endsLine = true)
    {
        printerkit::PTR_DATA_INFO info;
        info.Station = station;
        info.Rotation = rotation;
        info.Control = endsLine ? printerkit::PtrControl::EndsLine : 0;
        info.Options = printerkit::PtrOption::Settings;
        setting.CaptureStationSetting(info);
    }
    std::string ask(LONG station, LONG rotation = 1, LONG force = 0)
    {
        return text(setting.GetSettingCommands(station, rotation, force));
    }
    static std::string text(const CStringEx& bytes)
    {
        std::string out(bytes.begin(), bytes.end());
        if (!out.empty()) out.pop_back();
        return out;
    }

    Store store{nullptr};
    printerkit::CPtrBaseProperty* holder = &store;
    NamingRcmd rcmd{&holder};
    printerkit::CPtrCommonRcmd* rcmdHolder = &rcmd;
    Setting setting{&holder, &rcmdHolder};
};
// The QV-G9222's store with the character set a test chooses (0: the store's).
struct G9222Store : CPtrG9kProperty {
    using CPtrG9kProperty::CPtrG9kProperty;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override
    {
        if (id == 8002 && characterSet != 0) return characterSet;
        return CPtrG9kProperty::GetPropertyNumber(id, station, internal);
    }
    LONG characterSet = 0;
};
using G9222 = Tracker<G9222Store, CPtrG9kSetting>;
using G9666 = Tracker<CPtrG9666Property, CPtrG9666Setting>;

const std::string kFullReceipt = "51(-2) 52 10005(1,480,880,0) 25 26 98 103 36(0) 105 96 33(30,1) 40";

TEST(G9kSetting, SequencesByTheTrackersMemory)
{
    const struct {
        const char* what;
        std::function<void(G9222&)> before;
        LONG station, rotation, force;
        std::string commands;
    } cases[] = {
        /*  0 */ {"fresh: every setting, the page layout after the station", [](G9222&) {}, 0, 1, 0, kFullReceipt},
        /*  1 */ {"the slip's front: its width and page", [](G9222&) {}, 1, 1, 0,
                  "51(-2) 52 10005(1,576,736,0) 25 26 98 103 36(0) 105 96 33(30,1) 40"},
        /*  2 */ {"after a capture nothing", [](G9222& t) { t.capture(0); }, 0, 1, 0, ""},
        /*  3 */ {"a new spacing behind the setting station",
                  [](G9222& t) {
                      t.capture(0);
                      t.store.SetPropertyNumber(8010, 40, 0, 1);
                  },
                  0, 1, 0, "52 33(40,1)"},
        /*  4 */ {"the Thai code page again",
                  [](G9222& t) {
                      t.store.characterSet = 874;
                      t.store.SetPropertyNumber(pid::TableChoice, 21, -1, 1);
                      t.capture(0);
                      t.store.SetPropertyNumber(pid::TableChoice, 26, -1, 1);
                  },
                  0, 1, 0, "103"},
        /*  5 */ {"upside down alone", [](G9222& t) { t.capture(0); }, 0, 259, 0, "98"},
        /*  6 */ {"sideways: no justification, margin or direction, spacing flag 0", [](G9222&) {}, 0, 258, 0,
                  "51(-2) 52 10005(1,480,880,0) 103 36(0) 105 96 33(30,0) 40"},
        /*  7 */ {"an unknown direction builds nothing", [](G9222&) {}, 0, 2, 0, ""},
        /*  8 */ {"unchanged, forced with a line start pending: the line start alone",
                  [](G9222& t) { t.capture(0, 1, false); }, 0, 1, 1, "111"},
        /*  9 */ {"unchanged and forced without a pending line start", [](G9222& t) { t.capture(0); }, 0, 1, 1, ""},
        /* 10 */ {"no station: the line start alone when forced", [](G9222& t) { t.capture(0, 1, false); }, 3, 1, 1,
                  "111"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        G9222 t;
        cases[i].before(t);
        EXPECT_EQ(t.ask(cases[i].station, cases[i].rotation, cases[i].force), cases[i].commands)
            << "row " << i << ": " << cases[i].what;
    }
}

// Explicit values: sideways builds nothing; a fresh station its full set with the page layout.
TEST(G9kSetting, ExplicitValues)
{
    G9222 t;
    EXPECT_EQ(t.text(t.setting.GetSettingCommandsFor(0, 257, 0, 437, 0, 0, 0, 30, 0)), "");
    EXPECT_EQ(t.text(t.setting.GetSettingCommandsFor(0, 1, 0, 437, 0, 1, 0, 30, 0)),
              "51(50) 52 10005(1,480,880,0) 25 26 98 103 36(1) 105 96 33(30,1) 40");
    t.setting.SetStationSetting(0, 1, 0, 437, 0, 1, 0, 30);
    EXPECT_EQ(t.text(t.setting.GetSettingCommandsFor(0, 1, 0, 437, 0, 1, 0, 24, 0)), "52 33(24,1)");
}

// The width code: 1 for the page-mode width 2, 2 for 3, else 3.
TEST(G9kSetting, WidthCode)
{
    Tracker<CPtrG9333Property, CPtrG9kSetting> t;
    for (auto [width, code] : {std::pair{2L, 1L}, {3L, 2L}, {1L, 3L}, {0L, 3L}}) {
        t.store.SetPropertyNumber(8601, width, -1, 1);
        EXPECT_EQ(t.setting.WidthCode(), code) << width;
    }
}

// OCR-B on the QV-G9666: the font command asks for font 2 while 0x80012 is 1; a set of changes
// that carried it takes 0x80011 as the printer's typeface.
TEST(G9kSetting, TheOcrbFont)
{
    G9666 t;
    t.store.SetPropertyNumber(g9kid::OcrbActive, 1, 0, 1);
    EXPECT_EQ(t.ask(0), "51(-2) 52 10005(1,480,880,0) 25 26 98 103 36(2) 105 96 33(30,1) 40");
    EXPECT_EQ(t.store.GetPropertyNumber(g9kid::OcrbActive, 0, 1), 1);   // a full set changes nothing
    t.capture(0);
    t.store.SetPropertyNumber(stid::FontIndex, 1, 0, 1);
    t.store.SetPropertyNumber(g9kid::OcrbWanted, 0, 0, 1);
    EXPECT_EQ(t.ask(0), "36(2)");
    EXPECT_EQ(t.store.GetPropertyNumber(g9kid::OcrbActive, 0, 1), 0);
}

}   // namespace
