// What the application programs of the printer services' process tests share (the restart and
// journal-copy drivers): a line on standard output at once, the device opened, claimed and
// enabled with its "ready rc=R ext=E" line, given back at the end, the printer's journal share as
// the journal side holds it, and main's frame around the drive (named objects and the component
// runtime).
#pragma once

#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <cstdio>
#include <string>

namespace suitetest {

// One line on standard output, flushed so that the test reads it at once.
inline void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The POSPrinter logical device opened, claimed and enabled, and the "ready" line said: whether
// it is ready.
inline bool readyPrinter(plat::opos::ControlObject& control, const std::string& device)
{
    using namespace plat::opos;
    LONG rc = control.open(u"POSPrinter", plat::toUtf16(device));
    if (rc == OPOS_SUCCESS) rc = control.claim(5000);
    if (rc == OPOS_SUCCESS) rc = control.setDeviceEnabled(true);
    say(plat::format("ready rc=%d ext=%d", rc, control.isOpen() ? control.resultCodeExtended() : 0));
    return rc == OPOS_SUCCESS;
}

// The device disabled, released and closed.
inline void givePrinterBack(plat::opos::ControlObject& control)
{
    control.setDeviceEnabled(false);
    control.release();
    control.close();
}

// The end of a drive that went through: the device given back and the "done" line said; exit code 0.
inline int finishDrive(plat::opos::ControlObject& control)
{
    givePrinterBack(control);
    say("done");
    return 0;
}

// The journal side of a printer: its journal share and store queue, taken by the device's name as
// the printer side names them (upper case) from the device core's share factory (Factory), and
// given back, the queue first, at close() or at the end.
template <typename Factory> class JournalSide {
public:
    explicit JournalSide(const std::string& device)
        : m_name(plat::toUpper(plat::toUtf16(device))), m_share(m_shares.CreateEJPtrShareInfoPtr(m_name)),
          m_store(m_shares.CreateEJPtrStoreQueuePtr(m_name))
    {
    }
    JournalSide(const JournalSide&) = delete;
    JournalSide& operator=(const JournalSide&) = delete;
    ~JournalSide() { close(); }

    // Whether both were given.
    bool isOpen() const { return m_share && m_store; }
    // The share's access (the journal-copy switches) and the store queue's.
    auto& share() { return *m_share; }
    auto& store() { return *m_store; }

    void close()
    {
        if (m_store) m_shares.ReleaseEJPtrStoreQueuePtr(m_store);
        if (m_share) m_shares.ReleaseEJPtrShareInfoPtr(m_share);
        m_store = nullptr;
        m_share = nullptr;
    }

private:
    Factory m_shares;
    std::u16string m_name;
    decltype(m_shares.CreateEJPtrShareInfoPtr(m_name)) m_share;
    decltype(m_shares.CreateEJPtrStoreQueuePtr(m_name)) m_store;
};

// main's frame: named objects installed, drive() run inside the component runtime; its exit code.
template <typename Drive> int runDriver(Drive drive)
{
    plat::ipc::install();
    if (FAILED(CoInitialize(nullptr))) return 1;
    const int code = drive();
    CoFreeUnusedLibraries();
    CoUninitialize();
    return code;
}

// main's frame of a drive of the device argv[1] with the text argv[2]; 2 on other arguments.
template <typename Drive> int runDriverOnArgs(int argc, char** argv, Drive drive)
{
    if (argc != 3) return 2;
    return runDriver([&] { return drive(argv[1], argv[2]); });
}

}   // namespace suitetest
