// Queue creation, printer data and drivers through the spooler calls, on the in-memory backend
// and on a cupsd of the test's own.
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/CupsBackend.h"
#include "platform/spooler/Winspool.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/testing/PrivateCupsd.h"

#include <cstring>

using namespace plat::spooler;

namespace {

// The driver that SetUp installs. Queues naming it can be created, while the refusal test uses
// another name that is not installed.
const std::u16string kDriver = u"TALVO QV-C47II Receipt";

enum class Kind { Memory, Cups };

// Each test body runs once per Kind, so both backends have to show the same behaviour through the
// same calls. Where a check concerns CUPS alone, the test asks GetParam().
class QueueCalls : public plat::testing::MachineRootTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        if (GetParam() == Kind::Cups) {
            // The tool check comes before any other set-up, so a machine without the tools skips
            // the Cups runs and still does the Memory runs.
            if (const std::string missing = plat::testing::PrivateCupsd::missingTool(); !missing.empty())
                GTEST_SKIP() << missing << " is missing";
        }
        MachineRootTest::SetUp();
        plat::resetRegistry();
        // Installing the driver and adding queues below are done as administrator; tests that need
        // the opposite switch the flag and switch it back.
        setAdministrator(true);
        if (GetParam() == Kind::Cups) {
            // The order matters: the private server has to answer before the CUPS backend is
            // created, and the backend has to exist before the scope makes it current.
            m_cupsd.emplace(POS_BIN_DIR);
            ASSERT_TRUE(m_cupsd->waitUntilAnswering());
            m_cups.emplace();
            m_scope.emplace(&*m_cups);
        } else {
            m_scope.emplace(&m_memory);
        }
        std::u16string name = kDriver;
        // The dependent files form a list of strings closed by an empty one, so two terminators
        // must follow the single name. They are appended one by one because a string built from a
        // literal stops at its first NUL.
        std::u16string files = u"/opt/driver/KQ6PII.INI";
        files += u'\0';
        files += u'\0';
        DRIVER_INFO_3W info{};
        info.cVersion = 3;
        info.pName = name.data();
        info.pDependentFiles = files.data();
        ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
        // Data stored under the driver's key are the defaults a new queue starts with. The value
        // is 6 bytes long and contains zeros, so it has to travel by length and not as text.
        const std::u16string dflt = std::u16string(kDriversKey) + u"\\" + kDriver + u"\\PrinterDriverData";
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, dflt, u"FeatureKeyword", REG_BINARY, {'a', 0, 'I', '1', 0, '\n'}),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // Taken down in reverse: first the scope that points to a backend, then the backend, then
        // the server it talks to. After a skip or a failed SetUp some of these are empty, and
        // reset does nothing on them.
        m_scope.reset();
        m_cups.reset();
        m_cupsd.reset();
        plat::resetRegistryIdentity();
        MachineRootTest::TearDown();
    }
    static void setAdministrator(bool administrator)
    {
        plat::RegIdentity id = plat::registryIdentity();
        id.administrator = administrator;
        plat::setRegistryIdentity(id);
    }
    // Returns the new queue's handle, which the caller has to close, or null with the reason in
    // GetLastError(). The arguments are copied because the structure takes pointers to mutable
    // text.
    static HANDLE add(const std::u16string& name, const std::u16string& port, const std::u16string& driver)
    {
        std::u16string n = name, p = port, d = driver, proc = u"winprint";
        PRINTER_INFO_2W info{};
        info.pPrinterName = n.data();
        info.pPortName = p.data();
        info.pDriverName = d.data();
        info.pPrintProcessor = proc.data();
        return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    }
    // Lists the queues as owned strings, so the result stays valid after the buffer is gone.
    static std::vector<QueueInfo> listed()
    {
        std::vector<QueueInfo> out;
        DWORD needed = 0, returned = 0;
        // The result is not checked, because whether this sizing call fails depends on there being
        // a queue to report.
        EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
        // The extra byte keeps data() usable when no queue exists and needed is 0; the call is
        // still told the exact size.
        std::vector<BYTE> buffer(needed + 1);
        EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
        for (DWORD i = 0; i < returned; ++i) {
            const auto& e = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())[i];
            out.push_back({e.pPrinterName, e.pPortName, e.pDriverName});
        }
        return out;
    }

    // Members are destroyed from last to first, so this declaration order also keeps the scope
    // from outliving a backend, or the backend its server.
    std::optional<plat::testing::PrivateCupsd> m_cupsd;
    std::optional<CupsBackend> m_cups;
    MemoryBackend m_memory;
    std::optional<ScopedBackend> m_scope;
};

// Follows one queue through creation, data access, deletion and creation again under the same
// name, to show that nothing of the first life reaches the second.
TEST_P(QueueCalls, QueueWithItsDataComesAndGoes)
{
    const std::u16string name = u"QV-C47II Receipt (1)";
    HANDLE h = add(name, u"QVUSB001", kDriver);
    ASSERT_TRUE(h) << GetLastError();
    const auto queues = listed();
    ASSERT_EQ(queues.size(), 1u);
    EXPECT_EQ(queues[0].name, name);
    EXPECT_EQ(queues[0].port, u"QVUSB001");
    EXPECT_EQ(queues[0].driver, kDriver);
    // CUPS holds the queue under a name with underscores for spaces, while the listing above still
    // returned the original name. The port becomes the path of the device URI.
    if (GetParam() == Kind::Cups) {
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(dests[0].name, "QV-C47II_Receipt_(1)");
        EXPECT_STREQ(cupsGetOption("device-uri", dests[0].num_options, dests[0].options), "portmonitor:/QVUSB001");
        cupsFreeDests(count, dests);
    }

    // The driver's default data came with it; the queue's own data are written and read back.
    DWORD type = 0, needed = 0;
    BYTE data[16] = {};
    ASSERT_EQ(GetPrinterDataW(h, u"FeatureKeyword", &type, data, sizeof(data), &needed), ERROR_SUCCESS);
    EXPECT_EQ(needed, 6u);
    EXPECT_EQ(type, REG_BINARY);
    const DWORD id = 2;
    ASSERT_EQ(SetPrinterDataExW(h, u"PrinterDriverData", u"DeviceID", REG_DWORD, reinterpret_cast<const BYTE*>(&id), 4),
              ERROR_SUCCESS);
    // Two bytes are offered for a 4-byte value: the call fails with ERROR_MORE_DATA and reports
    // the full size, so a caller can try again with enough room.
    EXPECT_EQ(GetPrinterDataW(h, u"DeviceID", &type, data, 2, &needed), ERROR_MORE_DATA);
    EXPECT_EQ(needed, 4u);
    EXPECT_EQ(GetPrinterDataW(h, u"Absent", &type, data, sizeof(data), &needed), ERROR_FILE_NOT_FOUND);

    // 99 is there to be overwritten; the check for 0 would fail if the call left the structure
    // alone.
    PRINTER_INFO_6 status{99};
    ASSERT_TRUE(GetPrinterW(h, 6, reinterpret_cast<LPBYTE>(&status), sizeof(status), &needed));
    EXPECT_EQ(status.dwStatus, 0u);
    std::vector<BYTE> driver(1024);
    ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 3, driver.data(), 1024, &needed));
    // The text pointers of the structure lead into the same buffer, so d is usable only as long as
    // the vector is unchanged.
    const auto* d = reinterpret_cast<const DRIVER_INFO_3W*>(driver.data());
    EXPECT_EQ(std::u16string(d->pName), kDriver);
    EXPECT_EQ(std::u16string(d->pDependentFiles), u"/opt/driver/KQ6PII.INI");
    // The character after the first string's terminator must be a second one, which shows that the
    // list came back with its closing empty string.
    EXPECT_EQ(d->pDependentFiles[std::char_traits<char16_t>::length(d->pDependentFiles) + 1], u'\0');

    // A use-only handle reads but does not write.
    std::u16string n = name;
    // Opened without defaults, so the handle has no administer right although the caller is an
    // administrator. The refusals below therefore come from the handle, not from the identity.
    HANDLE use = nullptr;
    ASSERT_TRUE(OpenPrinterW(n.data(), &use, nullptr));
    EXPECT_EQ(GetPrinterDataW(use, u"DeviceID", &type, data, sizeof(data), &needed), ERROR_SUCCESS);
    EXPECT_EQ(SetPrinterDataW(use, u"DeviceID", REG_DWORD, reinterpret_cast<const BYTE*>(&id), 4), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeletePrinter(use));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ClosePrinter(use);

    // Deleting the printer does not release the handle, so ClosePrinter still follows.
    ASSERT_TRUE(DeletePrinter(h));
    ClosePrinter(h);
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, std::u16string(kPrintersKey) + u"\\" + name));
    // A new queue of the name starts with the driver's defaults only.
    h = add(name, u"QVUSB002", kDriver);
    ASSERT_TRUE(h);
    EXPECT_EQ(GetPrinterDataW(h, u"DeviceID", &type, data, sizeof(data), &needed), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(DeletePrinter(h));
    ClosePrinter(h);
}

// Every refusal has its own error: a name already in use, also in other letter case, a driver that
// is not installed, and a caller without administrator rights. The last row uses a free name and a
// known driver, so only the identity can be the reason.
TEST_P(QueueCalls, RefusedQueues)
{
    HANDLE h = add(u"QV-C47II Receipt", u"QVUSB001", kDriver);
    ASSERT_TRUE(h);
    const struct {
        const char16_t* name;
        const char16_t* driver;
        bool administrator;
        DWORD error;
    } rows[] = {{u"QV-C47II Receipt", kDriver.c_str(), true, ERROR_PRINTER_ALREADY_EXISTS},
                {u"qv-c47ii receipt", kDriver.c_str(), true, ERROR_PRINTER_ALREADY_EXISTS},
                {u"Other", u"TALVO KX-362 Receipt", true, ERROR_UNKNOWN_PRINTER_DRIVER},
                {u"Other", kDriver.c_str(), false, ERROR_ACCESS_DENIED}};
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.name));
        setAdministrator(row.administrator);
        EXPECT_EQ(add(row.name, u"QVUSB002", row.driver), nullptr);
        EXPECT_EQ(GetLastError(), row.error);
    }
    setAdministrator(true);
    // Still one queue, so no refused call left a queue behind.
    EXPECT_EQ(listed().size(), 1u);
    // Full access is for administrators.
    setAdministrator(false);
    std::u16string n = u"QV-C47II Receipt";
    PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE other = nullptr;
    EXPECT_FALSE(OpenPrinterW(n.data(), &other, &full));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    setAdministrator(true);
    ASSERT_TRUE(DeletePrinter(h));
    ClosePrinter(h);
}

// The watch is opened before the first queue is added, and each change is collected before the
// next one is caused, so the add and the delete cannot merge into one notification.
TEST_P(QueueCalls, ChangeNotificationsTellAddedAndDeletedQueues)
{
    HANDLE server = nullptr;
    ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
    // These are the fields each notification must carry; the expected texts list the name first
    // and the driver second, in this order.
    WORD fields[] = {PRINTER_NOTIFY_FIELD_PRINTER_NAME, PRINTER_NOTIFY_FIELD_DRIVER_NAME};
    PRINTER_NOTIFY_OPTIONS_TYPE type{PRINTER_NOTIFY_TYPE, 0, 0, 0, 2, fields};
    PRINTER_NOTIFY_OPTIONS options{2, 0, 1, &type};
    HANDLE change = FindFirstPrinterChangeNotification(server, PRINTER_CHANGE_PRINTER, 0, &options);
    ASSERT_NE(change, INVALID_HANDLE_VALUE);
    // Each wait ends at the change; the bound only catches a change that never comes.
    const auto next = [&](DWORD* changes) {
        std::vector<std::u16string> texts;
        if (WaitForSingleObject(change, 60000) != WAIT_OBJECT_0) return texts;
        void* info = nullptr;
        EXPECT_TRUE(FindNextPrinterChangeNotification(change, changes, nullptr, &info));
        auto* i = static_cast<PRINTER_NOTIFY_INFO*>(info);
        for (DWORD k = 0; i && k < i->Count; ++k) {
            const auto& d = i->aData[k];
            texts.push_back(std::u16string(d.Field == PRINTER_NOTIFY_FIELD_PRINTER_NAME ? u"name:" : u"driver:") +
                            static_cast<const char16_t*>(d.NotifyData.Data.pBuf));
        }
        FreePrinterNotifyInfo(i);
        return texts;
    };
    const std::u16string name = u"QV-C47II Receipt";
    HANDLE h = add(name, u"QVUSB001", kDriver);
    ASSERT_TRUE(h) << GetLastError();
    DWORD changes = 0;
    EXPECT_EQ(next(&changes), (std::vector<std::u16string>{u"name:" + name, u"driver:" + kDriver}));
    EXPECT_EQ(changes, PRINTER_CHANGE_ADD_PRINTER);
    ASSERT_TRUE(DeletePrinter(h));
    ClosePrinter(h);
    // The queue is already gone here, yet the notification must still tell its name and driver.
    EXPECT_EQ(next(&changes), (std::vector<std::u16string>{u"name:" + name, u"driver:" + kDriver}));
    EXPECT_EQ(changes, PRINTER_CHANGE_DELETE_PRINTER);
    EXPECT_TRUE(FindClosePrinterChangeNotification(change));
    // The first close ends the handle's life, so a second one must report failure.
    EXPECT_FALSE(FindClosePrinterChangeNotification(change));
    ClosePrinter(server);

    // Only the print server is watched.
    HANDLE queue = add(u"Other", u"QVUSB002", kDriver);
    ASSERT_TRUE(queue);
    EXPECT_EQ(FindFirstPrinterChangeNotification(queue, PRINTER_CHANGE_PRINTER, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ClosePrinter(queue);
}

// The second argument turns the Kind into a readable test name suffix, so a failing run shows its
// backend, as in RefusedQueues/Cups.
INSTANTIATE_TEST_SUITE_P(Backends, QueueCalls, ::testing::Values(Kind::Memory, Kind::Cups),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Cups"; });

}   // namespace
