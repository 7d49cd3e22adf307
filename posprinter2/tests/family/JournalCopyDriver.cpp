// An application for the journal-copy test: it drives the POSPrinter logical device argv[1] and is,
// in the same process, the journal side of that printer, as an application holding the printer and
// its electronic journal is: it turns the share's journal-copy switch on, prints argv[2] once
// directly and once through the queue, and then takes every record the printer side left in the
// share's store queue. "\n" and "\e" in argv[2] stand for a line feed and ESC. One line per step:
//   ready rc=R ext=E
//   print sync rc=R ext=E
//   print async rc=R ext=E
//   event SOOutputComplete id=N
//   record bytes="..." characters=N linefeeds=N lines=N dummy=N
//   done
#include "outside/IoCoreB/include/ShareInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposControl.h"
#include "platform/opos/PropertyNames.h"
#include "testing/DriverProgram.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using suitetest::say;

constexpr DWORD kOutputWaitMs = 60000;
// Statistics ids the printer side writes into a record (positions in the printer statistics).
constexpr LONG kCharacters = 12, kLineFeeds = 14, kLines = 15;

std::u16string unescape(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'e')) {
            out.push_back(text[++i] == 'n' ? u'\n' : u'\x1b');
            continue;
        }
        out.push_back(static_cast<unsigned char>(text[i]));
    }
    return out;
}

bool isOutputComplete(const plat::opos::OposEvent& e)
{
    return e.kind == plat::opos::OposEvent::Kind::OutputComplete;
}

// Waits for the asynchronous print's own completion: the enable's status updates may arrive first.
void waitForOutputComplete(plat::opos::ControlObject& control, size_t seen)
{
    const std::uint64_t deadline = plat::clock().nowMs() + kOutputWaitMs;
    for (;;) {
        const std::vector<plat::opos::OposEvent> events = control.events();
        if (std::any_of(events.begin() + static_cast<std::ptrdiff_t>(std::min(seen, events.size())),
                        events.end(), isOutputComplete))
            return;
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) return;
        control.waitForEvents(events.size() + 1, static_cast<DWORD>(deadline - now));
    }
}

int drive(const std::string& device, const std::string& data)
{
    using namespace plat::opos;
    ControlObject control;
    if (!suitetest::readyPrinter(control, device)) return 1;
    LONG rc = OPOS_SUCCESS;

    suitetest::JournalSide<CShareInfoFactory> journal(device);
    if (!journal.isOpen()) return 1;
    journal.share()->SetJournalCapture(1);

    const std::u16string text = unescape(data);
    const plat::com::CallArg args[] = {LONG{PTR_S_RECEIPT}, std::u16string_view(text)};
    plat::com::Variant result;
    rc = SUCCEEDED(control.call(u"PrintNormal", args, &result)) ? result.asLong() : OPOS_E_FAILURE;
    say(plat::format("print sync rc=%d ext=%d", rc, control.resultCodeExtended()));
    control.setPropertyNumber(propertyIndex("POSPrinter", "AsyncMode").value_or(0), 1);
    const size_t seen = control.eventCount();
    rc = SUCCEEDED(control.call(u"PrintNormal", args, &result)) ? result.asLong() : OPOS_E_FAILURE;
    say(plat::format("print async rc=%d ext=%d", rc, control.resultCodeExtended()));
    waitForOutputComplete(control, seen);
    for (const OposEvent& e : control.events()) say(e.describe());

    CEJTransactionData record;
    while (journal.store()->Pop(record)) {
        const CoreBytes& bytes = record.GetCommand();
        std::u16string shown;
        for (char b : bytes) shown.push_back(static_cast<unsigned char>(b));
        say(plat::format("record bytes=%s characters=%d linefeeds=%d lines=%d dummy=%d", quoteText(shown).c_str(),
                         record.GetStatistics(kCharacters), record.GetStatistics(kLineFeeds),
                         record.GetStatistics(kLines), record.GetDummySize()));
    }
    journal.share()->SetJournalCapture(0);
    journal.close();
    return suitetest::finishDrive(control);
}

}   // namespace

int main(int argc, char** argv) { return suitetest::runDriverOnArgs(argc, argv, drive); }
