// The inkjet slip models: their identity answers, the slip's status bits as the form is put in,
// taken in, carried and turned over on the test clock (the new position reported before the form
// at rest), print routed to the two faces by ESC c '1', the faces' pictures, the ink status.
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using outtest::Bytes;
using plat::testing::operator+;

constexpr auto& bytes = outtest::textBytes<Bytes>;

devsim::Options options(const std::string& out = "")
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    o.outFolder = out;
    return o;
}

// The next n bytes the printer sends (what it queued, or what its timer sends once due).
Bytes sent(devsim::Printer& p, size_t n)
{
    Bytes out(n, 0);
    size_t got = 0;
    while (got < n) {
        const size_t k = p.transmit(out.data() + got, n - got, 10000);
        if (k == 0) break;
        got += k;
    }
    out.resize(got);
    return out;
}

Bytes gsG(std::uint8_t fn, std::uint8_t m) { return {0x1D, '(', 'G', 2, 0, fn, m}; }

TEST(DevsimInkjetSlip, IdentityAnswers)
{
    const struct Row {
        int line;
        const char* model;
        Bytes request, reply;   // where the reply comes from: the model files' values
    } rows[] = {
        {__LINE__, "QV-G9222", {0x1D, 'I', 1}, {67}},
        {__LINE__, "QV-G9333", {0x1D, 'I', 1}, {67}},
        {__LINE__, "QV-G9666", {0x1D, 'I', 1}, {71}},
        {__LINE__, "QV-G9888", {0x1D, 'I', 3}, {1}},
        {__LINE__, "QV-G9222", {0x1D, 'I', 0x70}, {'_', 'B', 0}},   // 0x02: both sides
        {__LINE__, "QV-G9666", {0x1D, 'I', 0x70}, {'_', 'J', 0}},   // 0x08 too: OCR-B
        {__LINE__, "QV-G9222", {0x1D, '(', 'E', 2, 0, 4, 1}, bytes("7!00000001") + Bytes{0}},
        {__LINE__, "QV-G9666", {0x1D, '(', 'E', 2, 0, 4, 8}, bytes("7!00000000") + Bytes{0}},
        {__LINE__, "QV-G9888", {0x1D, '(', 'E', 2, 0, 6, 3}, bytes("7'3\x1F" "5") + Bytes{0}},   // 76 mm
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        auto p = devsim::Printer::create(row.model, options());
        ASSERT_TRUE(p);
        p->receive(row.request.data(), row.request.size());
        EXPECT_EQ(sent(*p, row.reply.size()), row.reply);
    }
}

// The automatic status: byte 2 bit 1 waiting, bit 3 feeding, bits 5 and 6 the path flags; byte 3
// bits 0 and 1 the top and bottom sensors (a set bit: no paper there), 0x04 the new position,
// 0x08 moving. The extended status's 0x20 says the back is up; the ink status joins the stations'.
TEST(DevsimInkjetSlip, AFormThroughTheStationAndTheInkStatus)
{
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    char tmpl[] = "/tmp/devsim-inkjet-XXXXXX";
    const std::string out = ::mkdtemp(tmpl);
    auto p = devsim::Printer::create("QV-G9222", options(out));
    ASSERT_TRUE(p);
    using Ink = devsim::Printer::Ink;
    using Station = devsim::Printer::InkStation;
    const auto asb = [](std::uint8_t b2, std::uint8_t b3) { return Bytes{0x10, 0x00, b2, b3}; };
    const Bytes atRest = asb(0x68, 0x0F) + asb(0x00, 0x04);
    const struct Row {
        int line;
        const char* what;
        Bytes in;
        std::function<void()> act;
        Bytes out;
    } rows[] = {
        {__LINE__, "the automatic status on", {0x1D, 'a', 0xFF}, nullptr, asb(0x60, 0x03)},
        {__LINE__, "the block: ink and extended status", {0x1D, '(', 'B', 5, 0, 'a', '1', ',', '3', '-'}, nullptr,
         Bytes{0x35, 0x40, 0x40, 0x00, 0x39, 0x40, 0x40, 0x00}},
        {__LINE__, "the insertion mode", gsG(0x50, 0x04), nullptr, asb(0x62, 0x03)},
        {__LINE__, "a form at the entrance", {}, [&] { EXPECT_TRUE(p->insertSlip()); }, asb(0x02, 0x03)},
        {__LINE__, "taken in", gsG(0x52, 0x30), nullptr, asb(0x00, 0x00)},
        {__LINE__, "the front is up already; the slip status", gsG(0x30, 0x04) + gsG(0x20, 0x30), nullptr,
         Bytes{0x37, 0x3A, 0x42, 0x00}},
        {__LINE__, "carried: moving, no sensor sees it", gsG(0x54, 0x01), nullptr, asb(0x68, 0x0B)},
        {__LINE__, "the new position, then at rest", {}, [&] { clock.advance(400); }, atRest},
        {__LINE__, "a front line; turned to the back", Bytes{0x1B, 'c', '1', 0x04} + bytes("FRONT LINE\n") + gsG(0x30, 0x44),
         nullptr, asb(0x68, 0x0B) + Bytes{0x39, 0x60, 0x40, 0x00}},
        {__LINE__, "turned over", {}, [&] { clock.advance(400); }, atRest},
        {__LINE__, "a back line; ejected: lying loose", Bytes{0x1B, 'c', '1', 0x40} + bytes("BACK LINE\n") + gsG(0x55, 0x30),
         nullptr, asb(0x00, 0x02) + Bytes{0x39, 0x40, 0x40, 0x00}},
        {__LINE__, "taken away", {}, [&] { EXPECT_TRUE(p->removeSlip()); }, asb(0x60, 0x03)},
        {__LINE__, "slip ink near end", {}, [&] { p->setInk(Station::Slip, Ink::NearEnd); }, Bytes{0x35, 0x60, 0x40, 0x00}},
        {__LINE__, "receipt head cleaning beside it", {}, [&] { p->setInk(Station::Receipt, Ink::Cleaning); },
         Bytes{0x35, 0x61, 0x40, 0x00}},
        {__LINE__, "slip ink back", {}, [&] { p->setInk(Station::Slip, Ink::Ok); }, Bytes{0x35, 0x41, 0x40, 0x00}},
        {__LINE__, "the receipt's near end alone in bit 0", {}, [&] { p->setPaper(devsim::Paper::NearEnd); },
         asb(0x61, 0x03)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.what);
        if (!row.in.empty()) p->receive(row.in.data(), row.in.size());
        if (row.act) row.act();
        EXPECT_EQ(sent(*p, row.out.size()), row.out);
        EXPECT_EQ(p->pending(), 0u) << "nothing more";
    }
    const auto inked = [](const devsim::Bitmap& b) {
        return std::any_of(b.dots.begin(), b.dots.end(), [](auto d) { return d != 0; });
    };
    // The faces in their own widths.
    const auto front = devsim::readPng(out + "/slip-0001-1.png"), back = devsim::readPng(out + "/slip-0001-2.png");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->width, 576);
    EXPECT_EQ(back->width, 552);
    EXPECT_TRUE(inked(*front) && inked(*back));
    EXPECT_EQ(p->unknownCommands(), 0u);
    std::filesystem::remove_all(out);
}

// Only a model with the inkjet slip bits routes by ESC c '1'; the others take it and print on.
TEST(DevsimInkjetSlip, OtherSlipModelsIgnoreTheInkjetRouting)
{
    auto p = devsim::Printer::create("QV-G9555U", options());
    ASSERT_TRUE(p);
    const Bytes in = Bytes{0x1B, 'c', '1', 0x04} + bytes("Receipt line\n") + Bytes{0x1D, 'V', 0};
    p->receive(in.data(), in.size());
    EXPECT_EQ(p->pages().size(), 1u) << "the line stayed on the receipt";
    EXPECT_EQ(p->unknownCommands(), 0u);
}

}   // namespace
