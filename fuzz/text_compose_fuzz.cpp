// The text part on arbitrary print data. The first byte picks the printer: code page (one-byte,
// 932, 936 with GB18030, 874 adjusted or one-pass), the justified receipt, one-line mode and
// whether merged lines keep their height. Properties: the tokens cover the data exactly and move
// forward; the compositions and the validation end with a result of the vocabulary.
#include "FuzzCheck.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/text/CPtrText.h"
#include "printerkit/devcore/tests/PropertyDouble.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <cstddef>
#include <cstdint>

using namespace printerkit;

namespace {

// The members hold addresses of one another: rcmd keeps the address of storePtr, and text gets
// both pointer members. The declaration order is therefore the construction order they need, and a
// copied Printer would still point into the one it came from.
struct Printer {
    testing::PropertyDouble store;
    CPtrBaseProperty* storePtr = &store;
    CPtrCommonRcmd rcmd{&storePtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    CPtrText text{&storePtr, &rcmdPtr, nullptr, nullptr};

    explicit Printer(std::uint8_t choice)
    {
        // The low three bits index this table. 874 stands at 3 and 6 so that both Thai modes are
        // reached: only 6 turns OnePassThai on. A first byte of 0x4E, for example, gives 874 in
        // one pass, Head 3, station 0 and a mode argument of 1.
        static constexpr LONG kCodePages[] = {437, 932, 936, 874, 949, 950, 874, 437};
        const LONG cs = kCodePages[choice & 7];
        store.SetPropertyNumber(8002, cs, -1, 1);
        store.SetPropertyNumber(8548, 11, -1, 1);
        store.SetPropertyNumber(pid::Gb18030, cs == 936 ? 1 : 0, -1, 1);
        store.SetPropertyNumber(pid::OnePassThai, (choice & 7) == 6 ? 1 : 0, -1, 1);
        for (LONG s = 0; s <= 2; ++s) {
            static constexpr struct {
                LONG id, value;
            } kValues[] = {{0x40004, 120}, {0x100000, 12}, {0x100003, 24}, {0x100006, 4}, {0x100007, 4},
                           {8506, 1},      {8507, 1},      {8508, 1},      {0x40008, 2},  {0x4000A, 1},
                           {0x4002D, 3},   {8526, 1},      {0x40026, 0x72}, {0x40424, 1}, {0x40000, 180},
                           {0x40002, 180}, {0x40001, 180}, {0x40003, 180}, {0x10000B, 12}, {0x10000C, 24},
                           {8020, 120},    {0x40420, 6},   {0x4041F, 10},  {8018, 30},    {8017, 24},
                           {0x40006, 255}, {8530, 1},      {0x40009, 1},   {0x40027, 120}};
            for (const auto& v : kValues) store.SetPropertyNumber(v.id, v.value, s, 1);
            // Bit 0x08 wins over 0x10, so with both set the value is 3.
            store.SetPropertyNumber(stid::Head, (choice & 0x08) ? 3 : (choice & 0x10) ? 1 : 0, s, 1);
        }
    }
};

bool knownResult(LONG rc)
{
    return rc == 0 || rc == plat::opos::OPOS_E_ILLEGAL || rc == plat::opos::OPOS_E_FAILURE;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    Printer printer(data[0]);
    // The choosing byte is not part of the print data; an input of one byte tests empty data.
    const CStringEx input(data + 1, static_cast<int>(size - 1));

    size_t pos = 0, covered = 0;
    while (pos < input.size()) {
        PtrToken t;
        const size_t before = pos;
        const LONG rc = printer.text.NextToken(input, pos, t, data[0] & 0x40 ? 1 : 0);
        check(knownResult(rc));
        // Forward movement is what ends this loop; a token that consumed nothing would repeat
        // forever.
        check(pos > before && pos <= input.size());
        // The text starts where the last token ended but may stop short of pos, as a token can
        // also consume attached data.
        check(t.TextBegin == before && t.TextBegin + t.TextLength <= pos);
        // Code 0 is accepted only from the token that uses up the data.
        check(t.Code != 0 || pos == input.size());
        // Attached bytes must follow the token's text without overlapping it and end by pos.
        check(t.AttachedLength == 0 || (t.AttachedBegin >= t.TextBegin + t.TextLength &&
                                        t.AttachedBegin + t.AttachedLength <= pos));
        covered += pos - before;
    }
    check(covered == input.size());

    LONG ext = 0;
    // The logo is ten bytes, passed with an explicit length.
    printer.text.SetLogoData(1, CStringEx("\x1b|2stCtop\n", 10), &ext);
    PTR_DATA_INFO info;
    info.Station = (data[0] & 0x20) ? 1 : 0;
    info.Control = (data[0] & 0x80) ? 0x10000010 : 0x10000000;
    printer.text.MakePrintData(input, info);
    // Copied after MakePrintData, so the journal run starts from info as it stands then, with only
    // the station changed.
    PTR_DATA_INFO journal = info;
    journal.Station = 2;
    printer.text.MakeJournalData(input, journal);
    check(knownResult(printer.text.ValidatePrintData(info.Station, input, data[0] & 0x40 ? 1 : 0)));
    return 0;
}
