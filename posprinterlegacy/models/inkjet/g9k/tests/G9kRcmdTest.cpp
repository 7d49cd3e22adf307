// The inkjet slip family's command builders over the models' stores: the family's rows and their
// conditions, the edge cases of their arguments, the OCR-B font command, each builder's own last
// font kind, and a station outside 0 to 2.
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kProperty.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace pid = printerkit::pid;

namespace {

using namespace posprinterlegacy;
using posshared::CStringEx;

enum class Model { G9222, G9333, G9666 };

// One model's store and command builder. The builder is given the address of holder, a member of
// this object, so a Printer has to stay where it was constructed.
struct Printer {
    explicit Printer(Model m)
    {
        if (m == Model::G9222) store = std::make_unique<CPtrG9kProperty>(nullptr);
        if (m == Model::G9333) store = std::make_unique<CPtrG9333Property>(nullptr);
        if (m == Model::G9666) store = std::make_unique<CPtrG9666Property>(nullptr);
        store->InitProperties(u"");
        holder = store.get();
        // Of the three models only the G9666 gets the builder that knows the OCR-B font; the other
        // two share the family's.
        if (m == Model::G9666)
            rcmd = std::make_unique<CPtrG9666Rcmd>(&holder);
        else
            rcmd = std::make_unique<CPtrG9kRcmd>(&holder);
    }
    std::string hex(LONG id, LONG station, LONG p1 = -1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1)
    {
        return Hex(rcmd->GetCommand(id, station, p1, p2, p3, p4));
    }
    // An empty command gives an empty string, which is how the expectations below say that nothing
    // is built.
    static std::string Hex(const CStringEx& bytes)
    {
        std::string out;
        // Room for a space, two hex digits and the terminator; the first byte is written without
        // the space.
        char b[4];
        for (BYTE c : bytes) {
            std::snprintf(b, sizeof b, out.empty() ? "%02X" : " %02X", c);
            out += b;
        }
        return out;
    }

    // Declared before rcmd so that it is destroyed after it, since the builder reaches the store
    // through holder.
    std::unique_ptr<CPtrG9kProperty> store;
    printerkit::CPtrBaseProperty* holder = nullptr;
    std::unique_ptr<CPtrG9kRcmd> rcmd;
};

TEST(G9kRcmd, TheFamilysCommands)
{
    struct Row {
        Model model;
        std::function<void(CPtrG9kProperty&)> before;
        LONG id, station, p1, p2, p3, p4;
        const char* bytes;
    };
    const auto none = [](CPtrG9kProperty&) {};
    // Writes value 2 to property 8042 of station 1 with the service's own access, which puts the
    // slip on its back side.
    const auto backSide = [](CPtrG9kProperty& s) { s.SetPropertyNumber(8042, 2, 1, 1); };
    // A G9222 store starts with 0x1111; 0x0111 drops the 0x1000 bit, and command 4 then builds
    // nothing, as row 1 shows against row 0.
    const auto noGsB = [](CPtrG9kProperty& s) { s.SetPropertyNumber(pid::StatusRequests, 0x0111, -1, 1); };
    // Numbers of two bytes go out low byte first. Row 36: 480 is 0x01E0 and becomes E0 01, 880 is
    // 0x0370 and becomes 70 03, and the first argument, 3, comes last. Row 5 sends the slip's
    // width 576 as 40 02 and the height 10 as 0A 00; in row 6 the height 1000 is cut to the slip's
    // page length 736, sent as E0 02. Rows 24 and 25 build three commands in a row, where argument
    // 0 gives the value 5 and argument 3 gives 2; row 26 shows 4 refused.
    const Row rows[] = {
        /*  0 */ {Model::G9222, none, 4, 0, -1, -1, -1, -1, "1D 28 42 05 00 61 31 2C 33 2D"},
        /*  1 */ {Model::G9222, noGsB, 4, 0, -1, -1, -1, -1, ""},
        /*  2 */ {Model::G9333, none, 40, 0, 1, -1, -1, -1, "1D 28 4E 02 00 30 32"},
        /*  3 */ {Model::G9333, none, 40, 1, 0, -1, -1, -1, "1D 28 4E 02 00 30 31"},
        /*  4 */ {Model::G9222, none, 40, 0, 0, -1, -1, -1, ""},   // one colour
        /*  5 */ {Model::G9222, none, 42, 1, 257, 10, -1, -1, "1B 4C 1B 57 00 00 00 00 40 02 0A 00 1B 54 33"},
        /*  6 */ {Model::G9222, none, 42, 1, 258, 1000, -1, -1, "1B 4C 1B 57 00 00 00 00 40 02 E0 02 1B 54 31"},
        /*  7 */ {Model::G9222, none, 42, 1, 259, 0, -1, -1, ""},
        /*  8 */ {Model::G9666, none, 51, 1, -2, -1, -1, -1, "1B 63 30 04"},
        /*  9 */ {Model::G9222, backSide, 51, 1, -2, -1, -1, -1, ""},
        /* 10 */ {Model::G9222, none, 52, 0, -1, -1, -1, -1, "1B 63 31 02"},
        /* 11 */ {Model::G9222, none, 52, 1, -1, -1, -1, -1, "1B 63 31 40"},   // SlpPrintSide 0
        /* 12 */ {Model::G9222, [](CPtrG9kProperty& s) { s.SetPropertyNumber(8042, 1, 1, 1); }, 52, 1, -1, -1, -1, -1,
                  "1B 63 31 04"},
        /* 13 */ {Model::G9222, backSide, 52, 1, -1, -1, -1, -1, "1B 63 31 40"},
        /* 14 */ {Model::G9222, none, 52, 2, -1, -1, -1, -1, "1B 63 31 01"},
        /* 15 */ {Model::G9222, none, 69, 1, 1, -1, -1, -1, "1D 28 47 02 00 55 31"},
        /* 16 */ {Model::G9222, none, 77, 1, 0, -1, -1, -1, "1D 28 47 02 00 55 30"},
        /* 17 */ {Model::G9222, none, 10004, 1, -1, -1, -1, -1, "1D 28 47 02 00 55 30"},
        /* 18 */ {Model::G9222, none, 71, 1, 1, -1, -1, -1, "1D 28 47 02 00 30 04"},
        /* 19 */ {Model::G9222, none, 71, 1, 2, -1, -1, -1, "1D 28 47 02 00 30 44"},
        /* 20 */ {Model::G9666, none, 71, 1, 2, -1, -1, -1, ""},   // no back side to print
        /* 21 */ {Model::G9222, none, 71, 1, 3, -1, -1, -1, ""},
        /* 22 */ {Model::G9222, none, 79, 1, -1, -1, -1, -1, "1D 28 47 02 00 52 30"},
        /* 23 */ {Model::G9222, none, 80, 0, -1, -1, -1, -1, "1D 28 45 02 00 06 03"},
        /* 24 */ {Model::G9222, none, 82, 0, 0, -1, -1, -1,
                  "1D 28 45 03 00 01 49 4E 1D 28 45 04 00 05 03 05 00 1D 28 45 04 00 02 4F 55 54"},
        /* 25 */ {Model::G9222, none, 82, 0, 3, -1, -1, -1,
                  "1D 28 45 03 00 01 49 4E 1D 28 45 04 00 05 03 02 00 1D 28 45 04 00 02 4F 55 54"},
        /* 26 */ {Model::G9222, none, 82, 0, 4, -1, -1, -1, ""},
        /* 27 */ {Model::G9222, none, 96, 0, 1, -1, -1, -1, "1B 55 01"},
        /* 28 */ {Model::G9222, none, 96, 1, 0, -1, -1, -1, "1B 55 00"},
        /* 29 */ {Model::G9222, none, 111, 0, 1, -1, -1, -1, "1D 54 01"},
        /* 30 */ {Model::G9222, none, 111, 0, 0, -1, -1, -1, ""},
        /* 31 */ {Model::G9222, none, 10001, 1, -1, -1, -1, -1, "1D 28 47 02 00 20 30"},
        /* 32 */ {Model::G9222, none, 10002, 0, -1, -1, -1, -1, "1D 28 47 02 00 50 03"},
        /* 33 */ {Model::G9222, none, 10002, 1, -1, -1, -1, -1, "1D 28 47 02 00 50 04"},
        /* 34 */ {Model::G9222, none, 10002, 2, -1, -1, -1, -1, ""},
        /* 35 */ {Model::G9222, none, 10003, 1, -1, -1, -1, -1, "1D 28 47 02 00 51 30"},
        /* 36 */ {Model::G9222, none, 10005, 0, 3, 480, 880, 0, "1D 28 50 08 00 30 E0 01 70 03 00 00 03"},
        /* 37 */ {Model::G9222, none, 10005, 0, 4, 480, 880, 0, ""},
        /* 38 */ {Model::G9222, none, 10005, 0, 1, 0, 880, 0, ""},
        /* 39 */ {Model::G9222, none, 10005, 0, 1, 65535, 65535, 65535, "1D 28 50 08 00 30 FF FF FF FF FF FF 01"},
        /* 40 */ {Model::G9222, none, 10006, 0, -1, -1, -1, -1, "1D 28 45 02 00 04 08"},
        /* 41 */ {Model::G9222, none, 50, 0, -1, -1, -1, -1, "1B 3D 01"},   // the common rows stay
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // A new printer for each row, so that neither a changed property nor the builder's
        // remembered font kind reaches the next row.
        Printer p(r.model);
        // Has to follow the constructor, which initialises the store, and come before the command
        // is built, because the builder reads the store's values then.
        r.before(*p.store);
        EXPECT_EQ(p.hex(r.id, r.station, r.p1, r.p2, r.p3, r.p4), r.bytes) << "row " << i;
    }
}

TEST(G9kRcmd, AStationOutsideTheThreeBuildsNothing)
{
    Printer p(Model::G9666);
    // Station 3 is the first one past the range. Commands 36 and 96 do build bytes for argument 1
    // at a valid station, so here it is the station that empties them.
    for (LONG id : {4L, 36L, 50L, 52L, 96L, 10001L, 10005L, 10006L}) EXPECT_EQ(p.hex(id, 3, 1, 1, 1, 0), "") << id;
}

// OCR-B: ESC M 0x61 with the letter quality on; back to font 0 or 1 the station's letter quality
// again, once; each builder remembers only its own kinds.
TEST(G9kRcmd, TheOcrbFontCommandKeepsItsBuildersKind)
{
    // Two printers of the same model, each with its own store and builder; the calls to them are
    // interleaved to show that no font kind is shared.
    Printer a(Model::G9666), b(Model::G9666);
    EXPECT_EQ(a.hex(36, 0, 2), "1B 4D 61 1B 55 01");
    // Printer a has just switched to OCR-B, but b's builder has not, so b gets the plain font
    // command with no letter quality behind it.
    EXPECT_EQ(b.hex(36, 0, 0), "1B 21 00");
    // The remembered kind belongs to the builder and not to a station: OCR-B was chosen at station
    // 0, yet the next font command at station 1 ends it and adds that station's letter quality,
    // here 0.
    EXPECT_EQ(a.hex(36, 1, 1), "1B 21 01 1B 55 00");
    // The kind is now an ordinary font, so the letter quality is not sent a second time.
    EXPECT_EQ(a.hex(36, 1, 0), "1B 21 00");
    // Font 2 is the highest index accepted on this model; 3 builds nothing.
    EXPECT_EQ(a.hex(36, 0, 3), "");
    Printer plain(Model::G9222);
    // Without the OCR-B builder font 2 is refused as well, and font 1 below comes without a letter
    // quality command.
    EXPECT_EQ(plain.hex(36, 0, 2), "");
    EXPECT_EQ(plain.hex(36, 0, 1), "1B 21 01");
}

}   // namespace
