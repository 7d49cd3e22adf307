// DirectIO and CheckHealth of the MICR core on the scenario (the test model on the legacy base's
// double, its fake printer, the test clock): each command's answer and what reached the printer,
// the status query's later event, the A service's check font, the check-health levels, and the
// interactive dialog closed at once, or reading one check and showing its line.
#include "micr/CSoMICRCtl.h"
#include "micr/command/CCmdCommon.h"
#include "micr/dialogs/CMicrCH3.h"
#include "micr/tests/Scenario.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace micr;
using namespace micr::testing;
using namespace plat::opos;

namespace {

const std::string kSelect = "\x1B\x3D\x01";

std::string bytes(DWORD id, LONG param)
{
    CCmdCommon builder;
    CStringEx out;
    builder.GetCommand(id, param, out, 1);
    return std::string(out.begin(), out.end());
}

class MicrDirectIO : public MicrScenario {
public:
    void TearDown() override
    {
        plat::ui::setModalHandler(nullptr);
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        MicrScenario::TearDown();
    }
    // DirectIO on the core with data in and out; the codes it stored.
    Codes directIO(LONG command, LONG& data)
    {
        std::u16string text;
        drive([&] { so->core().DirectIO(command, data, text); });
        return last();
    }
    Codes checkHealth(LONG level)
    {
        drive([&] { so->core().CheckHealth(level); });
        return last();
    }
    std::u16string checkHealthText() { return so->core().GetPropertyString(PIDX_CheckHealthText); }
};

void click(HWND dialog, int id) { ASSERT_TRUE(plat::ui::user::click(::GetDlgItem(dialog, id))); }

// Each command's answer, on an open device and on a claimed and enabled one; none of these sends
// anything.
TEST_F(MicrDirectIO, TheCommandsAnswerAndSendNothing)
{
    struct Row {
        bool enabled;
        LONG command, data;
        Codes expected;
        LONG dataAfter;
        const char* why;
    };
    const Row rows[] = {
        /* 0*/ {false, -88127, 0, kOk, 1, "open only: the setting dialog exists"},
        /* 1*/ {false, -88127, 2, {106, 300002}, 2, "neither asking nor showing"},
        /* 2*/ {false, 1000, 0, {OPOS_E_NOTCLAIMED, 0}, 0, "every other command needs the claim"},
        /* 3*/ {true, 1000, 7, kOk, 7, "no loading: nothing to do"},
        /* 4*/ {true, 1001, 0, {106, 10006}, 0, "no reread in the core"},
        /* 5*/ {true, 5, 0, kOk, 0, "error recovery without an error"},
        /* 6*/ {true, 6, 1, {106, 300001}, 1, "the check font is the A service's only"},
        /* 7*/ {true, 7, 0, {106, 300001}, 0, "an unknown command"},
        /* 8*/ {true, 0, 0, {106, 10010}, 0, "cleaning while the printer waits for no document"},
    };
    ASSERT_EQ(open(), 0);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.why);
        if (row.enabled && so->core().GetPropertyNumber(PIDX_DeviceEnabled) == 0) {
            ASSERT_EQ(claimAndEnable(), kOk);
        }
        clearSent();
        LONG data = row.data;
        EXPECT_EQ(directIO(row.command, data), row.expected);
        EXPECT_EQ(data, row.dataAfter);
        EXPECT_TRUE(sent().empty());
    }
    drive([&] { so->Close(); });
    LONG data = 0;
    EXPECT_EQ(directIO(-88127, data), Codes(OPOS_E_CLOSED, 0));
}

// The status query answers once it is sent; the printer's byte comes later as a DirectIO event.
TEST_F(MicrDirectIO, TheStatusQueryAnswersAtOnceAndItsByteComesAsAnEvent)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    clearSent();
    LONG data = 0;
    EXPECT_EQ(directIO(1, data), kOk);
    EXPECT_EQ(sent(), std::vector<std::string>{kSelect + bytes(kCmdGetMicrStatus, 0)});
    EXPECT_TRUE(sink->events().empty());
    receive(std::string(1, '\x41'));
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"directio 0 65"});
}

// A status query that did not go out waits for no byte: the printer's next one-byte block is no
// DirectIO event, and the next query that goes out is answered again.
TEST_F(MicrDirectIO, AStatusQueryThatIsNotSentAwaitsNoReply)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    so->binding().outputRefusal = OPOS_EX_WRONG_MODE;
    LONG data = 0;
    EXPECT_EQ(directIO(1, data), Codes(OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE));
    receive(std::string(1, '\x41'));
    so->binding().outputRefusal.reset();
    EXPECT_EQ(directIO(1, data), kOk);
    receive(std::string(1, '\x42'));
    // The events come in order: the one event is the second query's.
    EXPECT_EQ(sink->events(1), std::vector<std::string>{"directio 0 66"});
}

// The A service's check font for the following reads, kept in memory only.
TEST_F(MicrDirectIO, TheAServiceChoosesTheCheckFont)
{
    serviceA();
    setDword(u"Settings", 8);
    ASSERT_EQ(claimAndEnable(), kOk);
    struct Row {
        LONG data;
        Codes expected;
        DWORD font;
    };
    const Row rows[] = {
        /* 0*/ {2, kOk, 49},
        /* 1*/ {1, kOk, 48},
        /* 2*/ {3, {106, 300002}, 48},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        LONG data = row.data;
        EXPECT_EQ(directIO(6, data), row.expected);
        EXPECT_EQ(model().readFont(), row.font);
    }
    EXPECT_EQ(plat::regGetDword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\QV-Y3111", u"Settings"),
              std::optional<DWORD>(8));
}

// The levels; the interactive one closed at once counts as cancelled.
TEST_F(MicrDirectIO, TheCheckHealthLevels)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(checkHealth(1), Codes(OPOS_E_NOTCLAIMED, 0));
    ASSERT_EQ(claimAndEnable(), kOk);
    plat::ui::setModalHandler([&](HWND h) { click(h, IDC_BUTTON_CLOSE); });
    struct Row {
        LONG level;
        Codes expected;
        const char16_t* text;
    };
    const Row rows[] = {
        /* 0*/ {1, kOk, u"Internal HCheck: Complete"},
        /* 1*/ {2, {106, 10006}, u"x"},
        /* 2*/ {4, {106, 300001}, u"x"},
        /* 3*/ {3, kOk, u"Interactive HCheck: Canceled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        so->core().serviceBase().SetText(PIDX_CheckHealthText, u"x");
        EXPECT_EQ(checkHealth(row.level), row.expected);
        EXPECT_EQ(checkHealthText(), row.text);
    }
}

// Read with no check coming: the prompt, then Cancel ends the wait; the check is complete with
// 114/201.
TEST_F(MicrDirectIO, TheInteractiveReadCancelledAtThePrompt)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    emit(reply::autoStatus());
    plat::ui::answerMessageBoxesFrom({IDOK, IDCANCEL});
    plat::ui::clearMessageBoxes();
    plat::ui::setModalHandler([&](HWND h) {
        click(h, IDC_BUTTON_READ);
        click(h, IDC_BUTTON_CLOSE);
    });
    EXPECT_EQ(checkHealth(3), Codes(114, 201));
    EXPECT_EQ(checkHealthText(), u"Interactive HCheck: Complete");
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, u"Please insert a check.");
        EXPECT_EQ(box.caption, u"CheckHealth Interactive");
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    }
}

}   // namespace

namespace {

// Read with a check: the dialog reads it through the model (no data event), shows its line as the
// receive thread handed it over, and ejects it; the check is complete.
TEST_F(MicrDirectIO, TheInteractiveReadShowsTheLine)
{
    setString(u"Uses", u"POSPrinter\\Receipt1");
    setDword(u"Settings", 8);
    setDword(u"DSSFireError", 0);
    ASSERT_EQ(claimAndEnable(), kOk);
    ASSERT_EQ(setNumber(PIDX_DataEventEnabled, 1), kOk);
    emit(reply::autoStatus());
    using reply::kSlipBottom;
    using reply::kSlipTop;
    using reply::kSlipW;
    const std::string insert("\x1B\x64\x00\x1C\x61\x30\x30", 7);
    printer()->script(insert, reply::autoStatus(kSlipTop | kSlipW) + reply::result5F(0x40, "T123D456"));
    printer()->script(bytes(kCmdSetReleaseMicr, 1), reply::autoStatus(kSlipTop | kSlipBottom));
    printer()->script("\x0C", reply::autoStatus());
    std::u16string shown;
    plat::ui::setModalHandler([&](HWND h) {
        click(h, IDC_BUTTON_READ);
        // The line was handed over before the read ended: its message is handled or waiting.
        MSG msg{};
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        shown = plat::win::windowText(::GetDlgItem(h, IDC_EDIT_RAWDATA));
        click(h, IDC_BUTTON_CLOSE);
    });
    LONG result = -1;
    driveWith([&] { result = so->core().CheckHealth(3); }, {[&] { emit(reply::autoStatus(kSlipW)); }});
    EXPECT_EQ(Codes(result, rce()), kOk);
    EXPECT_EQ(shown, u"t123-456");
    EXPECT_EQ(checkHealthText(), u"Interactive HCheck: Complete");
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
    EXPECT_TRUE(sink->events().empty());
}

}   // namespace

namespace {

// Read while a check stands in the path: it is ejected first; when nobody takes it, the read ends
// with the removal's codes and says so, rather than asking the printer again and again.
TEST_F(MicrDirectIO, TheInteractiveReadEndsWhenAStandingCheckIsNotTaken)
{
    ASSERT_EQ(claimAndEnable(), kOk);
    emit(reply::autoStatus(reply::kSlipTop | reply::kSlipBottom));
    plat::ui::clearMessageBoxes();
    plat::ui::setModalHandler([&](HWND h) {
        click(h, IDC_BUTTON_READ);
        click(h, IDC_BUTTON_CLOSE);
    });
    const std::uint64_t took = drive([&] { so->core().CheckHealth(3); });
    EXPECT_EQ(last(), Codes(112, 0));
    EXPECT_GE(took, 5000u);
    const std::vector<std::string> writes = sent();
    EXPECT_NE(std::find(writes.begin(), writes.end(), kSelect + "\x0C"), writes.end());
    const auto boxes = plat::ui::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Check the current printer setup.");
    EXPECT_EQ(checkHealthText(), u"Interactive HCheck: Complete");
}

}   // namespace
