// An application for the journal-copy tests: it drives the POSPrinter logical device argv[1] and is,
// in the same process, the journal side of that printer, as an application holding the printer and
// its electronic journal is: it sets the share's journal-copy flag, prints a receipt line,
// then argv[2] turned left (RotatePrint left 90, PrintNormal, RotatePrint normal, which prints the
// collected block), and after each step takes every record the printer side left in the share's
// store queue. "\n" in argv[2] stands for a line feed. One line per step:
//   ready rc=R ext=E
//   line rc=R ext=E
//   rotated rc=R ext=E
//   record step=line|rotated bytes=HEX characters=N
//   done
#include "outside/IoCoreA/include/ShareInfo.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposControl.h"
#include "printerkit/parts/PtrRecords.h"
#include "testing/DriverProgram.h"

#include <string>

namespace {

using suitetest::say;

// The statistics id the printer side writes a record's printed characters under (the position of
// the counter in the printer statistics).
constexpr LONG kCharacters = 12;
// The share's flag that asks this service's printer side for journal copies.
constexpr LONG kJournalCopyFlag = 0x1;

std::u16string unescape(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back(u'\n');
            ++i;
            continue;
        }
        out.push_back(static_cast<unsigned char>(text[i]));
    }
    return out;
}

LONG call(plat::opos::ControlObject& control, const char16_t* method, std::initializer_list<plat::com::CallArg> args)
{
    plat::com::Variant result;
    return SUCCEEDED(control.call(method, std::span<const plat::com::CallArg>(args.begin(), args.size()), &result))
               ? result.asLong()
               : plat::opos::OPOS_E_FAILURE;
}

void takeRecords(IEJPtrStoreAccessPtr* store, const char* step)
{
    CEJTransactionData record;
    while ((*store)->Pop(record)) {
        std::string hex;
        for (char b : record.GetCommand()) hex += plat::format("%02X", static_cast<unsigned char>(b));
        say(plat::format("record step=%s bytes=%s characters=%d", step, hex.c_str(),
                         record.GetStatistics(kCharacters)));
    }
}

int drive(const std::string& device, const std::string& data)
{
    using namespace plat::opos;
    ControlObject control;
    if (!suitetest::readyPrinter(control, device)) return 1;

    suitetest::JournalSide<CShareInfoFactory> journal(device);
    if (!journal.isOpen()) return 1;
    journal.share()->SetFlags(journal.share()->GetFlags() | kJournalCopyFlag);

    LONG rc = call(control, u"PrintNormal", {LONG{PTR_S_RECEIPT}, std::u16string_view(u"RECEIPT LINE\n")});
    say(plat::format("line rc=%d ext=%d", rc, control.resultCodeExtended()));
    takeRecords(&journal.store(), "line");

    const std::u16string text = unescape(data);
    rc = call(control, u"RotatePrint", {LONG{PTR_S_RECEIPT}, LONG{printerkit::PtrRotation::Left90}});
    if (rc == OPOS_SUCCESS) rc = call(control, u"PrintNormal", {LONG{PTR_S_RECEIPT}, std::u16string_view(text)});
    if (rc == OPOS_SUCCESS)
        rc = call(control, u"RotatePrint", {LONG{PTR_S_RECEIPT}, LONG{printerkit::PtrRotation::Normal}});
    say(plat::format("rotated rc=%d ext=%d", rc, control.resultCodeExtended()));
    takeRecords(&journal.store(), "rotated");

    journal.share()->SetFlags(journal.share()->GetFlags() & ~kJournalCopyFlag);
    journal.close();
    return suitetest::finishDrive(control);
}

}   // namespace

int main(int argc, char** argv) { return suitetest::runDriverOnArgs(argc, argv, drive); }
