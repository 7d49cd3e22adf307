// The compact rotation parts: the sideways block's start at the baseline offset on narrow paper
// (always in the 42-column mode), the common block on wide paper, the print speed around it, the
// refused and empty flushes, and the cut escape inside rotated text; the compact multi-font rotation
// with the same start and escape over the multi-font layout.
#include "posprinter2/models/compact/common/CPtrPocketRotate.h"
#include "posprinter2/models/compact/common/tests/PocketOutputFixture.h"
#include "posprinter2/models/shared/CPtrMultiFontRotate.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1Rotate.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2Rotate.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3Rotate.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontRotate.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <functional>

namespace stid = printerkit::stid;

namespace posprinter2::testing {
namespace {

using namespace plat::opos;

// The position is sent low byte first, 0x14 + 0 * 256 = 20, one less than the baseline offset. The
// length of 4 is given because the last byte is a zero, which would otherwise end the string
// early.
const CStringEx kStartAt20 = CStringEx("\x1D\x24\x14\x00", 4);   // GS $ 20: baseline offset 21

// A part whose print speed a row may set (a registered bitmap in the data brings one).
template <class Rotate> class SpeedRotate : public Rotate {
public:
    using Rotate::Rotate;
    // The base class depends on the template parameter, so the member is found only through
    // this->.
    void SetPrintSpeed(LONG speed) { this->m_printSpeed = speed; }
};

using Maker = std::function<std::unique_ptr<printerkit::CPtrRotate>(printerkit::CPtrBaseProperty**,
                                                                    printerkit::CPtrCommonRcmd**,
                                                                    printerkit::CPtrText**, LONG rotation,
                                                                    LONG speed)>;
// Hides the concrete class behind one function type, so that rows with different rotation classes
// fit in one array. Rotation and speed are set in here because SetPrintSpeed belongs to the
// wrapper and is out of reach once the part is returned as a CPtrRotate.
template <class Rotate> Maker maker()
{
    return [](auto store, auto rcmd, auto text, LONG rotation, LONG speed) {
        auto part = std::make_unique<SpeedRotate<Rotate>>(0, store, rcmd, text);
        part->SetRotation(rotation);
        part->SetPrintSpeed(speed);
        return std::unique_ptr<printerkit::CPtrRotate>(std::move(part));
    };
}

// Adds to the output fixture a way to build any rotation part on its store, command builder and
// text part, and a way to work out the block such a part should send.
class PocketRotateTest : public PocketOutputTest {
protected:
    // Takes the speed before the rotation, the reverse of the Maker it calls; both are LONG, so a
    // swap would compile. Without further arguments the part is sideways at 257 with no speed.
    std::unique_ptr<printerkit::CPtrRotate> make(const Maker& m, LONG speed = 0, LONG rotation = 257)
    {
        return m(&m_storePtr, &m_rcmdPtr, &m_textPtr, rotation, speed);
    }
    // The block the common part would send, with the start position put in behind the frame.
    CStringEx expected(printerkit::CPtrRotate& part, const CStringEx& start, LONG speed)
    {
        // Built from the part's own rotation, longest line, prefix and block, so it proves the
        // framing and the order, not the layout of the text. The tests call it after Flush, which
        // therefore has to leave these values readable. The start position must stand between the
        // opening frame and the prefix.
        CStringEx out = c(42, 0, part.GetRotation(), part.LongestLine()) + start + part.Prefix() +
            part.Block() + c(43, 0);
        // A speed is set before the frame and put back to 0 after it; with speed 0 neither command
        // may appear.
        return speed == 0 ? out : c(96, 0, speed) + out + c(96, 0, 0);
    }
};

TEST_F(PocketRotateTest, TheStartPositionOnNarrowPaperAndInThe42ColumnMode)
{
    // The line member holds __LINE__, so a failure message leads straight to the row in the table.
    struct Row {
        int line;
        const char* part;
        Maker make;
        LONG narrow, baseline, speed;
        CStringEx start;
    };
    // The start is the baseline offset less 1: 21 gives 20, while 1 gives 0 and then no command is
    // sent. The two 42-column rows expect the same start with the narrow value at 0 and at 1.
    const Row rows[] = {
        {__LINE__, "Pocket2, narrow", maker<CPtrPocket2Rotate>(), 1, 21, 0, kStartAt20},
        {__LINE__, "Pocket2, narrow, speed 2", maker<CPtrPocket2Rotate>(), 1, 21, 2, kStartAt20},
        {__LINE__, "Pocket2, narrow, offset 1", maker<CPtrPocket2Rotate>(), 1, 1, 0, {}},
        {__LINE__, "Pocket3, narrow", maker<CPtrPocket3Rotate>(), 1, 21, 0, kStartAt20},
        {__LINE__, "42 columns, wide", maker<CPtrPocket1Mode42CRotate>(), 0, 21, 0, kStartAt20},
        {__LINE__, "42 columns, narrow", maker<CPtrPocket1Mode42CRotate>(), 1, 21, 0, kStartAt20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.part);
        value(stid::NarrowFontSet, row.narrow, printerkit::testing::kDeviceLevel);
        value(stid::BaseLine, row.baseline);
        auto part = make(row.make, row.speed);
        ASSERT_EQ(part->AddPrintData(b("ABC\nDE\n")), OPOS_SUCCESS);
        // Starts with old content, so a Flush that appended to the string instead of replacing it
        // would fail the comparison.
        CStringEx out("stale", 5);
        ASSERT_EQ(part->Flush(out), OPOS_SUCCESS);
        EXPECT_EQ(show(out), show(expected(*part, row.start, row.speed)));
    }
}

TEST_F(PocketRotateTest, OnWidePaperTheBlockIsTheCommonOne)
{
    value(stid::NarrowFontSet, 0, printerkit::testing::kDeviceLevel);
    // The 42-column part is left out since it sends its start position on wide paper as well.
    // Rotation 258 covers the other sideways direction.
    for (const Maker& m : {maker<CPtrPocket2Rotate>(), maker<CPtrPocket3Rotate>()}) {
        CPtrRotate common(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        common.SetRotation(258);
        auto part = make(m, 0, 258);
        ASSERT_EQ(common.AddPrintData(b("ABC\n")), OPOS_SUCCESS);
        ASSERT_EQ(part->AddPrintData(b("ABC\n")), OPOS_SUCCESS);
        CStringEx mine, theirs;
        ASSERT_EQ(part->Flush(mine), OPOS_SUCCESS);
        ASSERT_EQ(common.Flush(theirs), OPOS_SUCCESS);
        EXPECT_EQ(show(mine), show(theirs));
        // Equality alone would still hold if both parts sent the start, so its absence is checked
        // separately.
        EXPECT_FALSE(contains(mine, kStartAt20));
    }
}

TEST_F(PocketRotateTest, RefusedAndEmptyBlocks)
{
    struct Row {
        int line;
        LONG rotation;
        const char* data;   // null: nothing collected
        LONG result;
    };
    const Row rows[] = {
        {__LINE__, 259, "ABC\n", OPOS_E_ILLEGAL},   // upside down is not sideways
        {__LINE__, 257, nullptr, OPOS_E_ILLEGAL},
        {__LINE__, 257, "\n", OPOS_SUCCESS},   // collected, but the longest line is 0
    };
    value(stid::NarrowFontSet, 1, printerkit::testing::kDeviceLevel);
    // All three parts must agree on the refusals, each with a new part per row so that nothing
    // collected earlier remains.
    for (const Maker& m : {maker<CPtrPocket2Rotate>(), maker<CPtrPocket3Rotate>(), maker<CPtrPocket1Mode42CRotate>()}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
            auto part = make(m, 0, row.rotation);
            // The result is not looked at here, because the rows are about what Flush answers.
            if (row.data) part->AddPrintData(b(row.data));
            CStringEx out("stale", 5);
            EXPECT_EQ(part->Flush(out), row.result);
            // Refused or merely empty, the flush must clear the old content of the string; a
            // caller never gets the previous block back.
            EXPECT_TRUE(out.empty()) << show(out);
        }
    }
}

TEST_F(PocketRotateTest, TheCutEscapeInRotatedTextAddsNothingAndKeepsTheLine)
{
    value(stid::NarrowFontSet, 1, printerkit::testing::kDeviceLevel);
    CPtrPocket3Rotate part(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    part.SetRotation(257);
    // The escape stands in the middle of a line on purpose: if the part ended the line at the cut,
    // "ab" and "cd" would come out as separate lines.
    ASSERT_EQ(part.AddPrintData(b("ab\x1B|100rPcd\n")), OPOS_SUCCESS);
    EXPECT_FALSE(contains(part.Block(), kFullCut)) << show(part.Block());
    EXPECT_TRUE(contains(part.Block(), b("abcd"))) << "the line goes on: " << show(part.Block());
    // Four characters of 12 dots make 48. Had the line been split at the escape, the longest would
    // be 24, and had the escape been counted as text, it would be more.
    EXPECT_EQ(part.LongestLine(), 4 * 12);
    EXPECT_EQ(cuts(), 1) << "the cut is still tested and counted";

    // The service's common part would put the text part's cut into the block.
    m_text->ResetStatistics();
    CPtrRotate common(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    common.SetRotation(257);
    ASSERT_EQ(common.AddPrintData(b("ab\x1B|100rPcd\n")), OPOS_SUCCESS);
    EXPECT_TRUE(contains(common.Block(), kFullCut)) << show(common.Block());
}

// The compact multi-font rotation lays its lines out as the multi-font one does; it starts its block
// and swallows the cut escape as Pocket3's.
TEST_F(PocketRotateTest, TheCompactMultiFontRotation)
{
    // Switches the fixture to the multi-font text part before either rotation collects data, since
    // both lay out their lines through it.
    UseMultiFontText();
    // With narrow at 1 the flushed block has the start position; with 0 it must equal the plain
    // multi-font block.
    for (LONG narrow : {1, 0}) {
        SCOPED_TRACE(::testing::Message() << "narrow set " << narrow);
        value(stid::NarrowFontSet, narrow, printerkit::testing::kDeviceLevel);
        CPtrMultiFontRotate layout(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        CPtrPocketMultiFontRotate part(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        layout.SetRotation(257);
        part.SetRotation(257);
        // The three bytes after "AB" are one double-byte character in UTF-8, so the layout mixes
        // both kinds of cell in one line.
        const CStringEx data = b("AB\xE3\x81\x82\nCD\n");
        ASSERT_EQ(layout.AddPrintData(data), OPOS_SUCCESS);
        ASSERT_EQ(part.AddPrintData(data), OPOS_SUCCESS);
        // The collected blocks are the same on either paper; the difference comes in at Flush
        // alone.
        EXPECT_EQ(show(part.Block()), show(layout.Block()));
        CStringEx mine, theirs;
        ASSERT_EQ(part.Flush(mine), OPOS_SUCCESS);
        ASSERT_EQ(layout.Flush(theirs), OPOS_SUCCESS);
        // No baseline is set in this test, so the start at 20 rests on the fixture's own offset of
        // 21.
        EXPECT_EQ(show(mine), show(narrow ? expected(part, kStartAt20, 0) : theirs));
    }

    // Clears the counters so that the single cut expected below is the one from this part's
    // escape.
    m_text->ResetStatistics();
    CPtrPocketMultiFontRotate part(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
    part.SetRotation(258);
    ASSERT_EQ(part.AddPrintData(b("ab\x1B|100rPcd\n")), OPOS_SUCCESS);
    EXPECT_FALSE(contains(part.Block(), kFullCut)) << show(part.Block());
    EXPECT_TRUE(contains(part.Block(), b("abcd"))) << "the line goes on: " << show(part.Block());
    EXPECT_EQ(cuts(), 1) << "the cut is still tested and counted";
}

}   // namespace
}   // namespace posprinter2::testing
