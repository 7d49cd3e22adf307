// The output the multi-font controls share, on device core B's double: the strike-through
// escapes leave the print data and the logos, and the font-priority commands (with the multi-font
// builder's bytes) go in front of what is printed at once, queued or turned, never of what goes
// into a transaction or a page.
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/shared/MultiFontOutput.h"

#include "posprinter2/control/tests/ControlFixture.h"
#include "posprinter2/models/mobile/common/CPtrMobileRcmd.h"
#include "posprinter2/models/shared/CPtrMultiFontPageMode.h"
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"
#include "posprinter2/models/shared/CPtrMultiFontText.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontPageMode.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontRotate.h"
#include "posprinter2/models/mobile/f172/CPtrF172MultiFontText.h"
#include "printerkit/parts/CPtrTransaction.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstdio>
#include <string>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;
using posshared::CStringEx;

std::string bytes(const CStringEx& s) { return std::string(s.begin(), s.end()); }
CStringEx data(const std::string& s) { return CStringEx(s.data(), static_cast<int>(s.size())); }
// Printable bytes as they are, others as <hex>.
std::string show(const std::string& s)
{
    std::string out;
    for (unsigned char x : s) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", x);
        out += x >= 0x20 && x < 0x7F ? std::string(1, static_cast<char>(x)) : std::string(hex);
    }
    return out;
}

TEST(StrikeThroughEscapes, OnlyTheFourSequencesLeave)
{
    struct Row {
        const char* what;
        std::string in, out;
    };
    const Row rows[] = {
        /* 0*/ {"nothing", "", ""},
        /* 1*/ {"the plain escape", "\x1b|stCword", "word"},
        /* 2*/ {"1, 0 and ! around words", "a\x1b|1stCb\x1b|0stCc\x1b|!stCd", "abcd"},
        /* 3*/ {"another digit stays", "\x1b|1stCw\x1b|2stCx", "w\x1b|2stCx"},
        /* 4*/ {"an unfinished escape stays", "\x1b|stx\x1b|1st", "\x1b|stx\x1b|1st"},
        /* 5*/ {"every occurrence", "\x1b|stC\x1b|stC-\x1b|!stC\x1b|!stC", "-"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CStringEx d = data(rows[i].in);
        RemoveStrikeThroughEscapes(d);
        EXPECT_EQ(bytes(d), rows[i].out) << "row " << i << ": " << rows[i].what;
    }
}

// A page-mode or rotation part of the family, with the data it was handed.
template <class Part> class Receiving : public Part {
public:
    using Part::Part;
    LONG AddPrintData(const CStringEx& d) override
    {
        received = bytes(d);
        return Part::AddPrintData(d);
    }
    std::string received;
};
using ReceivingPageMode = Receiving<CPtrF172MultiFontPageMode>;
using ReceivingRotate = Receiving<CPtrF172MultiFontRotate>;

// A queue of the control's that keeps what it was given.
template <class Queue> class KeepingQueue : public Queue {
public:
    KeepingQueue(std::string& kept, auto... args) : Queue(args...), m_kept(kept) {}
    void AddJob(const CStringEx& d, const printerkit::PTR_DATA_INFO& info) override
    {
        m_kept = bytes(d);
        Queue::AddJob(d, info);
    }

private:
    std::string& m_kept;
};

class ReceivingText : public CPtrF172MultiFontText {
public:
    using CPtrF172MultiFontText::CPtrF172MultiFontText;
    CStringEx MakePrintData(const CStringEx& d, printerkit::PTR_DATA_INFO& info) override
    {
        received = bytes(d);
        return CPtrF172MultiFontText::MakePrintData(d, info);
    }
    std::string received;
};

// The multi-font edition's builder, text, page-mode and rotation parts.
class MultiFontFactory : public RecordingFactory {
public:
    printerkit::CPtrCommonRcmd* CreateRcmd(CPtrBaseProperty** p) override { return rcmd = new CPtrF172MultiFontRcmd(p); }
    CPtrText* CreateText(CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r, CPtrRegisteredBmpList* b,
                         printerkit::CPtrOptions** o) override
    {
        return text = new ReceivingText(p, r, b, o);
    }
    printerkit::CPtrAsync* CreateAsync(CPtrBaseProperty** p, printerkit::CPtrIO** io, KitEvents* e,
                                       KitShareHolder** share, CPtrBaseState** state) override
    {
        return new KeepingQueue<posprinter2::CPtrAsync>(queued, p, io, e, share, state);
    }
    printerkit::CPtrAsyncProcessID* CreateAsyncProcessID(CPtrBaseProperty** p, printerkit::CPtrIO** io,
                                                         KitEvents* e, printerkit::CPtrOptions* o,
                                                         CPtrBaseState** state, KitShareHolder** share) override
    {
        return new KeepingQueue<posprinter2::CPtrAsyncProcessID>(queued, p, io, e, o, state, share);
    }
    CPtrRotate* CreateRotate(LONG station, CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r,
                             CPtrText** t) override
    {
        return rotate = new ReceivingRotate(station, p, r, t);
    }
    CPtrPageMode* CreatePageMode(LONG station, CPtrBaseProperty** p, printerkit::CPtrCommonRcmd** r,
                                 CPtrText** t) override
    {
        return page = new ReceivingPageMode(station, p, r, t);
    }
    printerkit::CPtrCommonRcmd* rcmd = nullptr;
    ReceivingText* text = nullptr;
    std::string queued;
    ReceivingRotate* rotate = nullptr;
    ReceivingPageMode* page = nullptr;
};

using MultiFontControl = CPtrMultiFontOutput<RecordedControl>;

class MultiFontOutputTest : public ControlFixture {
protected:
    MultiFontControl& makeEnabled()
    {
        auto c = std::make_unique<MultiFontControl>(&base, &events, &parts);
        LONG ext = 0;
        EXPECT_EQ(c->InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS);
        c->GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPresent, 1, 0, 1);
        c->GetProperty()->SetPropertyNumber(PIDXPtr_CapRecPapercut, 1, 0, 1);
        c->GetProperty()->SetPropertyNumber(pid::CompletionRequest, 0, -1, 1);
        MultiFontControl& ref = *c;
        control = std::move(c);
        enable(ref);
        return ref;
    }
    void characterSet(LONG value) { parts.pinned[{PIDXPtr_CharacterSet, -1}] = value; }
    // The font priority the builder makes for a character set's two font types, then the font.
    std::string fontsFor(MultiFontControl& c, BYTE first, BYTE second)
    {
        const std::string priority = std::string("\x1C\x28\x43\x03\x00\x3C\x00", 7) + static_cast<char>(first) +
            std::string("\x1C\x28\x43\x03\x00\x3C\x01", 7) + static_cast<char>(second);
        return priority +
            bytes(parts.rcmd->GetCommand(36, 0, c.GetProperty()->GetPropertyNumber(stid::FontIndex, 0, 1)));
    }
    // Whether the writes hold the fonts in front of the text.
    static ::testing::AssertionResult frontOf(const std::string& writes, const std::string& fonts,
                                              const std::string& text)
    {
        const size_t f = writes.find(fonts), t = writes.find(text);
        if (f != std::string::npos && t != std::string::npos && f < t) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "fonts at " << f << ", text at " << t << " in "
                                             << show(writes);
    }

    MultiFontFactory parts;
};

TEST_F(MultiFontOutputTest, TheFontPriorityGoesInFrontOnAllThreePaths)
{
    MultiFontControl& c = makeEnabled();
    LONG ext = 0;
    struct Row {
        LONG characterSet;
        BYTE first, second;
    };
    // The builder's font types: 932 11 and 0, 936 20 and 0, 949 41 and 0, 950 30 and 0, others 0 and 11.
    const Row rows[] = {{932, 11, 0}, {936, 20, 0}, {950, 30, 0}, {1252, 0, 11}, {949, 41, 0}};
    for (const Row& r : rows) {
        characterSet(r.characterSet);
        const std::string fonts = fontsFor(c, r.first, r.second);
        EXPECT_EQ(bytes(c.BuildFontPriorityCommands()), fonts) << r.characterSet;
        if (r.characterSet != 949 && r.characterSet != 1252) continue;

        fake->clearWrites();
        ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "Sync\n", &ext), OPOS_SUCCESS) << ext;
        EXPECT_TRUE(frontOf(allWrites(), fonts, "Sync\n")) << r.characterSet << " PrintNormal at once";

        fake->clearWrites();
        ASSERT_EQ(c.PrintImmediate(PTR_S_RECEIPT, "Now\n", &ext), OPOS_SUCCESS) << ext;
        EXPECT_TRUE(frontOf(allWrites(), fonts, "Now\n")) << r.characterSet << " PrintImmediate";

        // The queued job stays the printer's until it reports it done: the last row's alone.
        if (r.characterSet != 949) continue;
        c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 1, -1, 1);
        ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "Queued\n", &ext), OPOS_SUCCESS) << ext;
        c.GetProperty()->SetPropertyNumber(PIDXPtr_AsyncMode, 0, -1, 1);
        EXPECT_TRUE(parts.queued.starts_with(fonts)) << r.characterSet << " " << show(parts.queued);
        EXPECT_TRUE(frontOf(parts.queued, fonts, "Queued\n"))<< " PrintNormal queued";
    }
    c.Release(&ext);
}

TEST_F(MultiFontOutputTest, TransactionsAndPagesGetTheDataAloneARotationWithTheFonts)
{
    MultiFontControl& c = makeEnabled();
    characterSet(949);
    const std::string fonts = bytes(c.BuildFontPriorityCommands());
    LONG ext = 0;

    auto* transaction = static_cast<printerkit::CPtrTransaction*>(c.TransactionPart());
    transaction->SetControl(11);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "Kept\n", &ext), OPOS_SUCCESS);
    CStringEx collected;
    transaction->GetData(collected);
    EXPECT_NE(bytes(collected).find("Kept\n"), std::string::npos);
    EXPECT_EQ(bytes(collected).find("\x1C\x28\x43"), std::string::npos) << "no font priority in a transaction";
    transaction->SetControl(12);

    ASSERT_NE(parts.page, nullptr);
    for (const auto& [id, v] : {std::pair{stid::PrintAreaWidth, 576},
                                {stid::PrintAreaHeight, 400},
                                {stid::PageModePrintDirection, 1}})
        parts.pinned[{id, 0}] = v;
    parts.page->PageModePrint(1);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "Page\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(parts.page->received, "Page\n");
    EXPECT_NE(bytes(parts.page->PageBuffer()).find(fonts), std::string::npos) << "the page's own state brings them";
    parts.page->PageModePrint(4);

    ASSERT_NE(parts.rotate, nullptr);
    parts.rotate->SetRotation(257);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "Turned\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(parts.rotate->received, fonts + "Turned\n");
    EXPECT_NE(bytes(parts.rotate->Block()).find(fonts + "Turned"), std::string::npos)
        << "copied with the text, not measured";
    parts.rotate->SetRotation(1);
    c.Release(&ext);
}

TEST_F(MultiFontOutputTest, TheEscapesLeaveTheTextTheLogoAndTheImmediateOutput)
{
    MultiFontControl& c = makeEnabled();
    LONG ext = 0;
    ASSERT_NE(parts.text, nullptr);
    ASSERT_EQ(c.PrintNormal(PTR_S_RECEIPT, "\x1b|1stCstruck\x1b|!stC \x1b|2stCkept\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(parts.text->received, "struck \x1b|2stCkept\n");
    ASSERT_EQ(c.PrintImmediate(PTR_S_RECEIPT, "\x1b|0stCnow\n", &ext), OPOS_SUCCESS);
    EXPECT_EQ(parts.text->received, "now\n");
    ASSERT_EQ(c.SetLogo(1, "\x1b|stCLogo", &ext), OPOS_SUCCESS);
    EXPECT_EQ(bytes(parts.text->GetLogoData(1)), "Logo");
    c.Release(&ext);
}

}   // namespace
}   // namespace posprinter2::testing
