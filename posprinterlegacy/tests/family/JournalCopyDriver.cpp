// An application for the legacy journal-copy process test: it drives the POSPrinter logical device
// argv[1] (the test build of PrinterServiceL.so) and is, in the same process, that printer's
// electronic journal: it turns the share's journal capture on and prints one receipt by each road
// of the receipt (text, transaction, rotated block, page, bitmap, memory bitmap, barcode, DirectIO
// 100 and 111), each ended by a cut, and after each takes the records the printer side left in the
// share's store queue. argv[2] is a BMP file for the two bitmap roads (the memory form at 100 dots); "async" as argv[3] queues every
// road that can be queued (AsyncMode true) and waits until the service is idle again; "road=NAME"
// as argv[3] prints that road alone.
// One line per step:
//   ready rc=R ext=E
//   road NAME
//   call METHOD rc=R ext=E
//   record road=NAME bytes=HEX characters=N linefeeds=N lines=N barcodes=N dummy=N
//   done
#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposControl.h"
#include "platform/opos/PropertyNames.h"
#include "posshared/share/CEJPtrStoreQueue.h"
#include "posshared/share/IEJPtrShareAccess.h"
#include "testing/DriverProgram.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using suitetest::say;

using plat::com::CallArg;
using namespace plat::opos;

constexpr DWORD kOutputWaitMs = 60000;
constexpr LONG kStatusIdle = 1001;
// The method arguments by their OPOS names.
constexpr LONG kTransaction = 11, kTransactionNormal = 12;
constexpr LONG kRotateRight = 257, kRotateNormal = 1;
constexpr LONG kPageModeEnter = 1, kPageModeNormal = 3;
constexpr LONG kBitmapAsIs = -11, kCentre = -2, kTextBelow = -13, kBmpType = 1;
constexpr LONG kRawData = 100, kNvBitImage = 111;
constexpr LONG kNvImageNumber = 1;
constexpr LONG kMemoryBitmapWidth = 100;   // dots (MapMode 1)
// Statistics ids the printer side writes into a record (positions in the printer statistics).
constexpr size_t kBarcodes = 0, kCharacters = 12, kLineFeeds = 14, kLines = 15;

using StartJournalSide = posshared::IEJPtrShareAccessEJ* (*)(const char*);
using StartJournalStore = posshared::IEJPtrStoreAccessEJ* (*)(const char*);
using EndJournalSide = void (*)(const char*);

std::string hex(const std::string& bytes)
{
    std::string out;
    for (unsigned char b : bytes) out += plat::format("%02X", b);
    return out;
}

// Bytes as BinaryConversion 1 hands them over: two characters a byte, 0x30 plus each half.
std::u16string nibbles(const std::string& bytes)
{
    std::u16string out;
    for (unsigned char b : bytes) {
        out.push_back(static_cast<char16_t>(0x30 + (b >> 4)));
        out.push_back(static_cast<char16_t>(0x30 + (b & 0x0F)));
    }
    return out;
}

LONG property(std::string_view name) { return plat::opos::propertyIndex("POSPrinter", name).value_or(0); }

class Driver {
public:
    Driver(ControlObject& control, bool queued) : m_control(control), m_queued(queued) {}

    LONG call(const char16_t* method, std::initializer_list<CallArg> args)
    {
        plat::com::Variant result;
        const std::vector<CallArg> list(args);
        const LONG rc = SUCCEEDED(m_control.call(method, list, &result)) ? result.asLong() : OPOS_E_FAILURE;
        say(plat::format("call %s rc=%d ext=%d", plat::toUtf8(method).c_str(), rc, m_control.resultCodeExtended()));
        return rc;
    }
    LONG directIO(LONG command, LONG data, std::u16string_view text)
    {
        BSTR string = plat::com::allocBstr(text);
        const LONG rc = call(u"DirectIO", {command, &data, &string});
        SysFreeString(string);
        return rc;
    }
    void setNumber(std::string_view name, LONG value) { m_control.setPropertyNumber(property(name), value); }
    bool queued() const { return m_queued; }

    // A queued road's outputs have all completed: with FlagWhenIdle the service reports its idle
    // state (status 1001) once the worker's queue is empty, at once when it is already.
    void waitForIdle()
    {
        if (!m_queued) return;
        const size_t seen = m_control.eventCount();
        setNumber("FlagWhenIdle", 1);
        const std::uint64_t deadline = plat::clock().nowMs() + kOutputWaitMs;
        for (;;) {
            const std::vector<OposEvent> events = m_control.events();
            if (std::any_of(events.begin() + static_cast<std::ptrdiff_t>(std::min(seen, events.size())),
                            events.end(), [](const OposEvent& e) {
                                return e.kind == OposEvent::Kind::StatusUpdate && e.values[0] == kStatusIdle;
                            }))
                return;
            const std::uint64_t now = plat::clock().nowMs();
            if (now >= deadline) {
                say("no idle state");
                return;
            }
            m_control.waitForEvents(events.size() + 1, static_cast<DWORD>(deadline - now));
        }
    }

private:
    ControlObject& m_control;
    bool m_queued;
};

struct Road {
    const char* name;
    std::function<void(Driver&)> print;
};

std::vector<Road> roads(const std::string& picturePath, const std::string& picture)
{
    return {
        {"text", [](Driver& d) { d.call(u"PrintNormal", {PTR_S_RECEIPT, u"TEXT ROAD ONE\nTEXT ROAD TWO\n"}); }},
        {"transaction",
         [](Driver& d) {
             d.call(u"TransactionPrint", {PTR_S_RECEIPT, kTransaction});
             d.call(u"PrintNormal", {PTR_S_RECEIPT, u"TRANSACTION ONE\n"});
             d.call(u"PrintNormal", {PTR_S_RECEIPT, u"TRANSACTION TWO\n"});
             d.call(u"TransactionPrint", {PTR_S_RECEIPT, kTransactionNormal});
         }},
        {"rotated",
         [](Driver& d) {
             d.call(u"RotatePrint", {PTR_S_RECEIPT, kRotateRight});
             d.call(u"PrintNormal", {PTR_S_RECEIPT, u"ROTATED ROAD\n"});
             d.call(u"RotatePrint", {PTR_S_RECEIPT, kRotateNormal});
         }},
        {"page",
         [](Driver& d) {
             d.setNumber("PageModeStation", PTR_S_RECEIPT);
             d.call(u"PageModePrint", {kPageModeEnter});
             d.call(u"PrintNormal", {PTR_S_RECEIPT, u"PAGE ROAD\n"});
             d.call(u"PageModePrint", {kPageModeNormal});
         }},
        {"bitmap",
         [picturePath](Driver& d) {
             d.call(u"PrintBitmap", {PTR_S_RECEIPT, std::u16string_view(plat::toUtf16(picturePath)), kBitmapAsIs,
                                     kCentre});
         }},
        {"memorybitmap",
         [picture](Driver& d) {
             d.setNumber("BinaryConversion", 1);
             const std::u16string data = nibbles(picture);
             // Half as wide as the file's picture prints, so that its bytes are its own.
             d.call(u"PrintMemoryBitmap", {PTR_S_RECEIPT, std::u16string_view(data), kBmpType, kMemoryBitmapWidth,
                                           kCentre});
             d.setNumber("BinaryConversion", 0);
         }},
        {"barcode",
         [](Driver& d) {
             d.call(u"PrintBarCode", {PTR_S_RECEIPT, u"490123456789", PTR_BCS_EAN13, 80, 400, kCentre, kTextBelow});
         }},
        {"directio100", [](Driver& d) { d.directIO(kRawData, 0, u"RAW ROAD\n"); }},
        {"directio111", [](Driver& d) { d.directIO(kNvBitImage, kNvImageNumber, u"0"); }},
    };
}

// NV bit image 1 (FS q), 8 x 8 dots of a cross, kept by the printer before the journal looks.
std::string nvImageDefinition()
{
    std::string define("\x1C\x71\x01\x01\x00\x01\x00", 7);
    for (int column = 0; column < 8; ++column) define.push_back(static_cast<char>((0x80 >> column) | (0x01 << column)));
    return define;
}

void takeRecords(posshared::IEJPtrStoreAccessEJ& store, const char* road)
{
    while (store.GetCount() > 0) {
        const posshared::CEJPtrStoreRecord record = store.Pop();
        auto value = [&](size_t id) { return id < record.values.size() ? record.values[id] : 0; };
        say(plat::format("record road=%s bytes=%s characters=%d linefeeds=%d lines=%d barcodes=%d dummy=%d", road,
                         hex(std::string(record.bytes.begin(), record.bytes.end())).c_str(), value(kCharacters),
                         value(kLineFeeds), value(kLines), value(kBarcodes), record.first));
    }
}

int drive(const std::string& device, const std::string& picturePath, bool queued, const std::string& only)
{
    const std::optional<std::string> picture = plat::readFile(picturePath);
    if (!picture) return 2;
    ControlObject control;
    if (!suitetest::readyPrinter(control, device)) return 1;

    // The journal side of the module the control object loaded, by the name the printer side gives
    // its share: the logical name in upper case.
    CLSID clsid{};
    std::optional<std::string> modulePath;
    if (CLSIDFromProgID(u"SOTALVO.POSPrinter.1", &clsid) == S_OK) modulePath = plat::com::registeredServerPath(clsid);
    HMODULE module = modulePath ? plat::loadModule(*modulePath) : nullptr;
    auto startSide = module ? plat::symbol<StartJournalSide>(module, "TestJournalShareEJ") : nullptr;
    auto startStore = module ? plat::symbol<StartJournalStore>(module, "TestJournalStoreEJ") : nullptr;
    auto endSide = module ? plat::symbol<EndJournalSide>(module, "TestJournalSideRelease") : nullptr;
    if (!startSide || !startStore || !endSide) {
        say("no journal side in the module");
        return 1;
    }
    const std::string name = plat::toUtf8(plat::toUpper(plat::toUtf16(device)));
    posshared::IEJPtrShareAccessEJ* share = startSide(name.c_str());
    posshared::IEJPtrStoreAccessEJ* store = startStore(name.c_str());
    if (!share || !store) return 1;

    Driver driver(control, queued);
    driver.setNumber("BinaryConversion", 1);
    driver.directIO(kRawData, 0, nibbles(nvImageDefinition()));
    driver.setNumber("BinaryConversion", 0);
    share->SetJournalCapture(1);
    takeRecords(*store, "before");
    // Every road but the DirectIO commands, which always print at once, is queued when asked, its
    // cut too; the next road starts once the service is idle again.
    driver.setNumber("AsyncMode", queued ? 1 : 0);
    for (const Road& road : roads(picturePath, *picture)) {
        if (!only.empty() && only != road.name) continue;
        say(plat::format("road %s", road.name));
        road.print(driver);
        driver.call(u"CutPaper", {90});
        driver.waitForIdle();
        takeRecords(*store, road.name);
    }
    driver.setNumber("AsyncMode", 0);
    share->SetJournalCapture(0);
    endSide(name.c_str());
    FreeLibrary(module);
    return suitetest::finishDrive(control);
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[3] : "";
    if (argc != 3 && !(argc == 4 && (mode == "async" || mode.starts_with("road=")))) return 2;
    const std::string only = mode.starts_with("road=") ? mode.substr(5) : "";
    return suitetest::runDriver([&] { return drive(argv[1], argv[2], mode == "async", only); });
}
