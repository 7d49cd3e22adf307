// The monitor's printer handle and the model settings document, on the in-memory spooler backend.
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/Winspool.h"
#include "platform/testing/PlatformTesting.h"
#include "portmonitor/CDriverSettingUnidrvRegistry.h"
#include "portmonitor/CModelSetting.h"
#include "portmonitor/CPrinterHandle.h"
#include "portmonitor/QueueSetup.h"
#include "portmonitor/DeviceReplace.h"
#include "portmonitor/CoInstallerLists.h"
#include "portmonitor/CoInstaller.h"
#include "portmonitor/PortMonitor.h"
#include "platform/base/Path.h"
#include "platform/base/Trace.h"

#include <fstream>
#include <functional>

using namespace plat::spooler;
using namespace portmonitor;

namespace {

// Checks the printer handle, the model and driver settings, queue setup, port replacement and the
// co-installer against an in-memory spooler and a freshly reset registry. PrinterDataTest gives
// its tests one queue and an administrator identity; three derived fixtures add package files,
// port records or a simulated device. The functions under test leave their results in registry
// values, printer data and queues, and the tests read them back from there as well as from return
// values. The backend scope has to be in place before a spooler call, and driver or INI files
// before the function that reads them.
const std::u16string kQueue = u"QV-C47II Receipt";
const std::u16string kDriver = u"TALVO QV-C47II Receipt";

// The queue names kDriver, but SetUp installs no such driver: a test that needs its files calls
// installDriver first. Handles from open() belong to the test, which closes them itself.
class PrinterDataTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        setAdministrator(true);
        // The scope comes before the tests open any printer, so that the spooler calls reach
        // m_backend. TearDown ends it first, before the identity and the machine root are undone.
        m_scope.emplace(&m_backend);
        m_backend.addQueue(kQueue, u"QVUSB001", kDriver);
    }
    void TearDown() override
    {
        m_scope.reset();
        plat::resetRegistryIdentity();
        MachineRootTest::TearDown();
    }
    // Changes only the administrator flag of the current identity. A test may switch it midway: a
    // handle opened before stays usable, while a later open is judged by the new identity.
    // TearDown resets it, so a test that ends as a plain user does not affect the next one.
    static void setAdministrator(bool administrator)
    {
        plat::RegIdentity id = plat::registryIdentity();
        id.administrator = administrator;
        plat::setRegistryIdentity(id);
    }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
    // void. After a failed open the caller gets the null handle and has to cope with it.
    HANDLE open(ACCESS_MASK access)
    {
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
        std::u16string name = kQueue;
        HANDLE h = nullptr;
        EXPECT_TRUE(OpenPrinterW(name.data(), &h, &defaults));
        return h;
    }
    // Returns the value's text exactly as stored, including a terminator if one was written,
    // because the length comes from the byte count. A missing value, or one longer than the 64
    // byte buffer, gives "-"; an existing value without text gives an empty string, so the two can
    // be told apart.
    static std::u16string driverData(HANDLE h, const std::u16string& name)
    {
        DWORD type = 0, needed = 0;
        std::vector<BYTE> data(64);
        if (GetPrinterDataW(h, name.c_str(), &type, data.data(), 64, &needed) != ERROR_SUCCESS) return u"-";
        return std::u16string(reinterpret_cast<const char16_t*>(data.data()), needed / 2);
    }
    // Installs the driver with these dependent files (written as INI files when they end in .ini).
    void installDriver(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // Builds the double-terminated list that pDependentFiles takes: each path ends in a zero,
        // and one more zero closes the list. The files are listed in the order given, which
        // matters to tests where the first match wins. Calling this again registers kDriver anew
        // with the new list.
        std::u16string list;
        for (const auto& [name, content] : files) {
            const std::string path = at(name);
            std::ofstream(path) << content;
            list += plat::toUtf16(path) + u'\0';
        }
        list += u'\0';
        std::u16string name = kDriver;
        // The structure only points into the local strings name and list, so both must live until
        // AddPrinterDriverW has returned.
        DRIVER_INFO_3W info{};
        info.cVersion = 3;
        info.pName = name.data();
        info.pDependentFiles = list.data();
        ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    }

    // Declared before m_scope, which is given its address, so the backend is destroyed after the
    // scope even if TearDown did not run to its end.
    MemoryBackend m_backend;
    std::optional<ScopedBackend> m_scope;
};

TEST_F(PrinterDataTest, RawJobGoesOutUnlessThePrinterReportsMoreThanTonerLow)
{
    // Toner low is tolerated only on its own: together with offline it blocks the job, as does any
    // of the other states listed. Each row gives the queue status and whether the write must go
    // through.
    const struct {
        DWORD status;
        bool sent;
    } rows[] = {{0, true},
                {PRINTER_STATUS_TONER_LOW, true},
                {PRINTER_STATUS_PAUSED, false},
                {PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_OFFLINE, false},
                {PRINTER_STATUS_PAPER_OUT, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        m_backend.setStatus(kQueue, row.status);
        const size_t before = m_backend.jobs().size();
        CPrinterHandle printer(kQueue);
        ASSERT_TRUE(printer.GetHandle());
        // 99 is a marker. A refused write must leave it untouched, while a sent job replaces it
        // with the 3 bytes written.
        DWORD written = 99;
        EXPECT_EQ(printer.WriteRawData({0x1B, 0x40, 'A'}, &written), row.sent);
        const auto jobs = m_backend.jobs();
        if (row.sent) {
            EXPECT_EQ(written, 3u);
            ASSERT_EQ(jobs.size(), before + 1);
            EXPECT_EQ(jobs.back().title, kRawJobName);
            // The literal is split before the A because a hex escape takes every hex digit that
            // follows: "\x40A" would be read as one escape instead of two characters.
            EXPECT_EQ(jobs.back().data, std::string("\x1B\x40" "A"));
            EXPECT_TRUE(jobs.back().finished);
        } else {
            EXPECT_EQ(written, 99u);
            EXPECT_EQ(jobs.size(), before);
        }
    }
    CPrinterHandle printer(kQueue);
    EXPECT_FALSE(printer.WriteRawData({}, nullptr));
}

TEST_F(PrinterDataTest, RefusedWriteOnABorrowedHandleReopensAndClosesOnlyItsOwn)
{
    // PRINTER_ACCESS_USE does not allow writing printer data, so the direct SetPrinterDataW below
    // is refused. That proves the later success of SetDriverData comes from the handle it
    // reopened.
    HANDLE borrowed = open(PRINTER_ACCESS_USE);
    ASSERT_TRUE(borrowed);
    const std::u16string value = u"QV-C47II";
    const auto* bytes = reinterpret_cast<const BYTE*>(value.c_str());
    const DWORD size = static_cast<DWORD>((value.size() + 1) * 2);
    EXPECT_EQ(SetPrinterDataW(borrowed, u"ModelName", REG_SZ, bytes, size), ERROR_ACCESS_DENIED);
    // Kept outside the block so the handle can still be tried after the CPrinterHandle that opened
    // it is gone.
    HANDLE reopened = nullptr;
    {
        CPrinterHandle printer(borrowed);
        EXPECT_EQ(printer.GetName(), kQueue);
        EXPECT_TRUE(printer.IsBorrowed());
        // The refused write makes the object open the queue again by name with more access and
        // repeat the write. From then on it holds its own handle instead of the borrowed one,
        // which IsBorrowed and GetHandle show.
        ASSERT_TRUE(printer.SetDriverData(u"ModelName", REG_SZ, bytes, size));
        EXPECT_FALSE(printer.IsBorrowed());
        reopened = printer.GetHandle();
        EXPECT_NE(reopened, borrowed);
    }
    EXPECT_EQ(driverData(borrowed, u"ModelName"), value + u'\0');   // still open
    DWORD needed = 0;
    // The object's own handle must have been closed by its destructor, so the call fails with an
    // invalid handle. GetLastError is read directly afterwards, before another call can change it.
    EXPECT_FALSE(GetPrinterW(reopened, 6, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(ClosePrinter(borrowed));

    // A user who may not administer the queue gets no full handle: the write stays refused.
    HANDLE use = open(PRINTER_ACCESS_USE);
    // The identity changes after the handle was opened, so what fails is the reopening inside
    // SetDriverData. The object then keeps the borrowed handle and does not close it, which is why
    // the test can still close it successfully at the end.
    setAdministrator(false);
    CPrinterHandle printer(use);
    EXPECT_FALSE(printer.SetDriverData(u"ModelName", REG_SZ, bytes, size));
    EXPECT_EQ(printer.GetHandle(), use);
    EXPECT_TRUE(printer.IsBorrowed());
    EXPECT_TRUE(ClosePrinter(use));
}

TEST_F(PrinterDataTest, DriverIniStringComesFromTheKq6piiIniOnly)
{
    HANDLE h = open(PRINTER_ACCESS_USE);
    char16_t buffer[kDriverIniChars] = {};
    {
        CPrinterHandle printer(h);
        EXPECT_FALSE(printer.GetDriverIniString(u"DefaultForm", u"FormName", buffer));   // no driver
    }
    // Each decoy misses one condition: other.ini has the wrong name, KQ6PII.txt the wrong
    // extension, and KQ6PII58.INI would match but comes after kq6pii80.Ini. The match ignores
    // case, and the first fitting file in the list is the one read.
    installDriver({{"other.ini", "[DefaultForm]\nFormName=Wrong\n"},
                   {"KQ6PII.txt", "[DefaultForm]\nFormName=Text\n"},
                   {"kq6pii80.Ini", "[DefaultForm]\nFormName=Roll Paper 80 x 297 mm\nEmpty=\n"},
                   {"KQ6PII58.INI", "[DefaultForm]\nFormName=Later\n"}});
    CPrinterHandle printer(h);
    ASSERT_TRUE(printer.GetDriverIniString(u"DefaultForm", u"FormName", buffer));
    EXPECT_EQ(std::u16string(buffer), u"Roll Paper 80 x 297 mm");
    // A key with an empty value is reported like an absent key, so a caller never receives an
    // empty string as a success.
    EXPECT_FALSE(printer.GetDriverIniString(u"DefaultForm", u"Empty", buffer));
    EXPECT_FALSE(printer.GetDriverIniString(u"DefaultForm", u"Absent", buffer));
    ClosePrinter(h);

    m_backend.addQueue(u"Plain", u"QVUSB002", kDriver + u" 2");
    installDriver({});
    CPrinterHandle plain(u"Plain");
    EXPECT_FALSE(plain.GetDriverIniString(u"DefaultForm", u"FormName", buffer));
}

TEST_F(PrinterDataTest, BuiltInDocumentIsTheDriversFallback)
{
    EXPECT_EQ(std::u16string_view(kBuiltInModelSettings).size(), 2156u);
    CModelSetting model;
    std::u16string value = u"x", info = u"y";
    // Without a loaded document the lookup has a result of its own, distinct from a missing
    // parameter, and leaves the output strings alone.
    EXPECT_EQ(model.GetParam(u"PrinterSpec", u"", kParamSetting, u"command_cut_1", &value, &info), kModelNoDocument);
    EXPECT_EQ(value, u"x");
    ASSERT_EQ(model.LoadFromText(kBuiltInModelSettings), kModelLoaded);
    // An id counts only within its group: command_cut_1 is found under PrinterSpec but missing
    // under menu. The result column tells found from missing, and the value column what the output
    // then holds.
    const struct {
        const char16_t* group;
        const char16_t* id;
        int result;
        const char16_t* value;
    } rows[] = {{u"menu", u"FeedCut", kModelLoaded, u"enable"},
                {u"PrinterSpec", u"command_cut_1", kModelLoaded, u"B1D5600"},
                {u"PrinterSpec", u"command_cut_0", kModelLoaded, u"B"},
                {u"PrinterSpec", u"international_list", kModelLoaded, u"13,17"},
                {u"PrinterSpec", u"command_Image_WVN_IMGCMDCTL_FRACTION_ADD_TOP", kModelLoaded, u"true"},
                {u"PrinterSpec", u"command_cut_2", kModelMissing, u""},
                {u"menu", u"command_cut_1", kModelMissing, u""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.id));
        // Both outputs start with leftovers, so the loop also proves that they are overwritten. A
        // missing id in an existing group empties them, and a found parameter without an info
        // attribute empties info.
        value = u"x";
        info = u"y";
        EXPECT_EQ(model.GetParam(row.group, u"", kParamSetting, row.id, &value, &info), row.result);
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(info, u"");
    }
    // If the group or the setting itself is not found, the outputs stay as they were, unlike a
    // missing id inside a found group, which clears them. Callers must therefore go by the result
    // and not by an empty value.
    value = u"kept";
    EXPECT_EQ(model.GetParam(u"Absent", u"", kParamSetting, u"FeedCut", &value, &info), kModelMissing);
    EXPECT_EQ(model.GetParam(u"menu", u"", u"other", u"FeedCut", &value, &info), kModelMissing);
    EXPECT_EQ(value, u"kept");
}

TEST_F(PrinterDataTest, DocumentFormsAndRanges)
{
    CModelSetting model;
    // The document covers the naming rules and the duplicates at once. A group is known by its id
    // attribute if it has one, otherwise by its element name, and the first of several equal
    // groups or parameters wins. So Model/a is "1", not "2" or "dropped", and asking for the group
    // "g" finds nothing.
    ASSERT_EQ(model.LoadFromText(u"<?xml version=\"1.0\"?><root>"
                                 u"<g id=\"Model\"><param id=\"a\" value=\"1\" info=\"first\"/>"
                                 u"<param id=\"a\" value=\"2\"/><param id=\"novalue\"/><param value=\"noid\"/>"
                                 u"<width><param id=\"min\" value=\"I203\"/><param id=\"max\" value=\"576px\"/></width>"
                                 u"<half><param id=\"min\" value=\"8\"/></half></g>"
                                 u"<g id=\"Model\"><param id=\"a\" value=\"dropped\"/></g>"
                                 u"<plain><param id=\"b\" value=\"3\"/></plain></root>"),
              kModelLoaded);
    std::u16string value, info;
    EXPECT_EQ(model.GetParam(u"Model", u"", kParamSetting, u"a", &value, &info), kModelLoaded);
    EXPECT_EQ(value, u"1");
    EXPECT_EQ(info, u"first");
    EXPECT_EQ(model.GetParam(u"Model", u"", kParamSetting, u"novalue", &value, &info), kModelMissing);
    EXPECT_EQ(model.GetParam(u"g", u"", kParamSetting, u"a", &value, &info), kModelMissing);
    EXPECT_EQ(model.GetParam(u"plain", u"", kParamSetting, u"b", &value, &info), kModelLoaded);
    EXPECT_EQ(value, u"3");
    long lo = -1, hi = -1;
    // Range limits are read as the digits at the start of the text: "576px" gives 576, while
    // "I203" starts with a letter and gives 0. The type letters used in parameter values have no
    // meaning here.
    EXPECT_EQ(model.GetRange(u"Model", u"", u"width", &lo, &hi), kModelLoaded);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 576);
    lo = -1;
    // With max absent the range as a whole is missing. lo still changes, from -1 to 0, and does
    // not receive the 8 that min holds.
    EXPECT_EQ(model.GetRange(u"Model", u"", u"half", &lo, &hi), kModelMissing);
    EXPECT_EQ(lo, 0);

    // A document broken off keeps what was read; a text that is no document leaves none.
    ASSERT_EQ(model.LoadFromText(u"<?xml version=\"1.0\"?><r><g><param id=\"a\" value=\"1\"/></g><h><param"),
              kModelLoaded);
    EXPECT_EQ(model.GetParam(u"g", u"", kParamSetting, u"a", &value, &info), kModelLoaded);
    // A failed load also drops the document held before, so the same lookup that succeeded one
    // line earlier now answers kModelNoDocument.
    EXPECT_EQ(model.LoadFromFile(plat::toUtf16(at("absent.xml"))), kModelNotLoaded);
    EXPECT_EQ(model.GetParam(u"g", u"", kParamSetting, u"a", &value, &info), kModelNoDocument);
    std::ofstream(at("model.xml")) << plat::toUtf8(kBuiltInModelSettings);
    EXPECT_EQ(model.LoadFromFile(plat::toUtf16(at("model.xml"))), kModelLoaded);
    EXPECT_EQ(model.GetRange(u"PrinterSpec", u"", kParamSetting, &lo, &hi), kModelMissing);
}

TEST_F(PrinterDataTest, DocumentFromThePrintersData)
{
    CModelSetting model;
    EXPECT_EQ(model.LoadFromPrinter(u"No Such Queue", kPrinterSpecValue), kModelNotLoaded);
    EXPECT_EQ(model.LoadFromPrinter(kQueue, kPrinterSpecValue), kModelNotLoaded);   // no value
    HANDLE h = open(PRINTER_ALL_ACCESS);
    // The stored value goes on after a zero character. Loading must end at that zero, since the
    // trailing text is not part of the document.
    std::u16string text = std::u16string(u"<?xml version=\"1.0\"?><x><PrinterSpec><param id=\"k\" value=\"I5\"/>"
                                         u"</PrinterSpec></x>") +
        u'\0' + u"trailing";
    ASSERT_EQ(SetPrinterDataW(h, kPrinterSpecValue, REG_BINARY, reinterpret_cast<const BYTE*>(text.data()),
                              static_cast<DWORD>(text.size() * 2)),
              ERROR_SUCCESS);
    std::u16string value, info;
    ASSERT_EQ(model.LoadFromPrinterHandle(h, kPrinterSpecValue), kModelLoaded);
    EXPECT_EQ(model.GetParam(u"PrinterSpec", u"", kParamSetting, u"k", &value, &info), kModelLoaded);
    EXPECT_EQ(value, u"I5");
    EXPECT_EQ(model.LoadFromPrinter(kQueue, kPrinterSpecValue), kModelLoaded);
    DWORD needed = 0;
    // Only a size query: it fails for lack of a buffer, but a valid handle still reports the bytes
    // needed. A needed size above 0 thus shows that LoadFromPrinterHandle did not close the
    // caller's handle.
    GetPrinterW(h, 4, nullptr, 0, &needed);
    EXPECT_GT(needed, 0u);   // the caller's handle stays open
    // The value now holds nothing but a terminator. The load fails and the document read before is
    // gone, so no stale settings remain in the object.
    ASSERT_EQ(SetPrinterDataW(h, kPrinterSpecValue, REG_SZ, reinterpret_cast<const BYTE*>(u""), 2), ERROR_SUCCESS);
    EXPECT_EQ(model.LoadFromPrinterHandle(h, kPrinterSpecValue), kModelNotLoaded);
    EXPECT_EQ(model.GetParam(u"PrinterSpec", u"", kParamSetting, u"k", &value, &info), kModelNoDocument);
    ClosePrinter(h);
}

// A literal with its inner zero bytes.
template <size_t N> std::string raw(const char (&s)[N]) { return std::string(s, N - 1); }
std::vector<BYTE> featureBytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

TEST_F(PrinterDataTest, DriverSettingsReadBothPlaces)
{
    HANDLE h = open(PRINTER_ALL_ACCESS);
    const auto features = featureBytes(raw("device_printer_FontInformation\0I_5\0\n"
                                          "ImageControl\0B0a1\0\nPrintingControl\0true\0\n"
                                          "BiDirectional\0false\0\nfont_placeholder\0SRoll\0\n"
                                          "PrintingControl\0I9\0\n"));
    ASSERT_EQ(SetPrinterDataW(h, kFeatureKeyword, REG_BINARY, features.data(), static_cast<DWORD>(features.size())),
              ERROR_SUCCESS);
    CDriverSettingUnidrvRegistry settings(h);
    std::int32_t n = 0;
    bool b = false;
    std::u16string text;
    std::vector<BYTE> bytes;
    std::vector<std::int32_t> list;
    EXPECT_TRUE(settings.GetInt(u"device.printer.FontInformation", &n));
    EXPECT_EQ(n, -5);
    EXPECT_TRUE(settings.GetBool(u"PrintingControl", &b));   // the first entry of a name
    EXPECT_TRUE(b);
    // The plain word false can also be read as a number and gives 0, just as true would be
    // expected to satisfy GetBool above.
    EXPECT_TRUE(settings.GetInt(u"BiDirectional", &n));
    EXPECT_EQ(n, 0);
    // The hex text "0a1" has an odd number of digits. It is read in pairs from the front, and the
    // single last digit is a byte by itself: 0A, then 01. Lower case digits are accepted.
    EXPECT_TRUE(settings.GetBytes(u"ImageControl", &bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x0A, 0x01}));
    // The same bytes can be read as a list of numbers, one for each byte: 0x0A becomes 10 and 0x01
    // becomes 1.
    EXPECT_TRUE(settings.GetIntList(u"ImageControl", &list));
    EXPECT_EQ(list, (std::vector<std::int32_t>{10, 1}));
    EXPECT_TRUE(settings.GetString(u"font.placeholder", &text));
    EXPECT_EQ(text, u"Roll");
    EXPECT_FALSE(settings.GetString(u"ImageControl", &text));
    EXPECT_FALSE(settings.GetBytes(u"BiDirectional", &bytes));
    EXPECT_FALSE(settings.GetInt(u"layout.ScalingMode", &n));   // a feature key the printer lacks
    // No "PrinterSpec" on the queue: the model keys answer from the built-in document.
    EXPECT_TRUE(settings.GetInt(u"command.Move.x.unit", &n));
    EXPECT_EQ(n, 203);
    // The dots become underscores, so this finds command_cut_1 in the built-in document, whose
    // text B1D5600 decodes to the three bytes 1D 56 00.
    EXPECT_TRUE(settings.GetBytes(u"command.cut.1", &bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x1D, 0x56, 0x00}));
    // The prefix is put before each key that follows, so "16" now asks for command.cut.16 and "2"
    // for command.cut.2, which the document does not have.
    settings.SetKeyPrefix(u"command.cut.");
    EXPECT_TRUE(settings.GetBytes(u"16", &bytes));
    EXPECT_EQ(bytes.size(), 6u);
    EXPECT_FALSE(settings.GetBytes(u"2", &bytes));
    ClosePrinter(h);
}

TEST_F(PrinterDataTest, DriverSettingsWriteFeatureKeywordsOnly)
{
    // Full access is needed only to store the starting value. The handle is closed and the queue
    // reopened with mere use access, so that the writes in the table depend on the reopening in
    // CPrinterHandle.
    HANDLE h = open(PRINTER_ALL_ACCESS);
    const auto features = featureBytes(raw("device_printer_FontInformation\0I0\0\nImageControl\0B\0\n"));
    ASSERT_EQ(SetPrinterDataW(h, kFeatureKeyword, REG_BINARY, features.data(), static_cast<DWORD>(features.size())),
              ERROR_SUCCESS);
    ClosePrinter(h);
    HANDLE use = open(PRINTER_ACCESS_USE);   // writes go through a reopened full handle
    CDriverSettingUnidrvRegistry settings(use);
    // The rows run in order on one settings object, so each starts from what the earlier ones
    // stored. A refused write must leave the previous text, which is why the refused ImageControl
    // rows still expect B0A01. A null text skips the check after that row; the whole value is
    // compared after the loop.
    const struct {
        const char16_t* key;
        std::function<bool(IDriverSetting&, const char16_t*)> set;
        bool stored;
        const char* text;   // what the key holds afterwards
    } rows[] = {
        {u"device.printer.FontInformation", [](IDriverSetting& s, const char16_t* k) { return s.SetInt(k, -5); },
         true, "I_5"},
        {u"device.printer.FontInformation", [](IDriverSetting& s, const char16_t* k) { return s.SetString(k, u""); },
         true, "S"},
        {u"device.printer.FontInformation", [](IDriverSetting& s, const char16_t* k) { return s.SetBool(k, true); },
         true, "I1"},
        {u"ImageControl", [](IDriverSetting& s, const char16_t* k) { return s.SetBytes(k, {0x0A, 0x01}); }, true,
         "B0A01"},
        {u"ImageControl", [](IDriverSetting& s, const char16_t* k) { return s.SetIntList(k, {1, 2}); }, false,
         "B0A01"},
        {u"ImageControl", [](IDriverSetting& s, const char16_t* k) { return s.SetBytes(k, {}); }, false, "B0A01"},
        {u"ImageControl",
         [](IDriverSetting& s, const char16_t* k) { return s.SetBytes(k, std::vector<BYTE>(kMaxSettingBytes + 1, 1)); },
         false, "B0A01"},
        {u"ImageControl",
         [](IDriverSetting& s, const char16_t* k) {
             // One character over the limit is refused, and the next row shows that exactly the
             // limit is accepted. Each x takes one byte in the stored text, so characters and
             // bytes count the same here.
             return s.SetString(k, std::u16string(kMaxSettingTextBytes + 1, u'x'));
         },
         false, "B0A01"},
        {u"ImageControl",
         [](IDriverSetting& s, const char16_t* k) { return s.SetString(k, std::u16string(kMaxSettingTextBytes, u'x')); },
         true, nullptr},
        {u"layout.ScalingMode", [](IDriverSetting& s, const char16_t* k) { return s.SetInt(k, 1); }, false, nullptr},
        {u"command.cut.0", [](IDriverSetting& s, const char16_t* k) { return s.SetInt(k, 1); }, true, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.key));
        EXPECT_EQ(row.set(settings, row.key), row.stored);
        if (!row.text) continue;
        CDriverSettingUnidrvRegistry fresh(use);   // what the printer data hold now
        std::vector<std::u16string> texts;
        std::int32_t n = 0;
        // The type letter of the expected text selects the getter, since a stored value answers
        // only to fitting types. For numbers the text is rebuilt from the value, so -5 becomes
        // "I_5" and has to equal the row.
        if (row.text[0] == 'S') {
            EXPECT_TRUE(fresh.GetStringList(row.key, &texts));
            EXPECT_EQ(texts, std::vector<std::u16string>{u""});
        } else if (row.text[0] == 'I') {
            EXPECT_TRUE(fresh.GetInt(row.key, &n));
            EXPECT_EQ("I" + std::string(n < 0 ? "_" : "") + std::to_string(n < 0 ? -n : n), row.text);
        } else {
            std::vector<BYTE> b;
            EXPECT_TRUE(fresh.GetBytes(row.key, &b));
            EXPECT_EQ(b, (std::vector<BYTE>{0x0A, 0x01}));
        }
    }
    // The entries keep their layout, and the size value follows the data.
    DWORD type = 0, needed = 0;
    std::vector<BYTE> data(4096);
    ASSERT_EQ(GetPrinterDataW(use, kFeatureKeyword, &type, data.data(), 4096, &needed), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    data.resize(needed);
    // Only the two original entries may be there, in their original order, with the last accepted
    // text of each. The accepted write to command.cut.0 leaves nothing here, because a model key
    // does not belong to the feature keywords, and the refused layout.ScalingMode has not been
    // added either.
    const std::string expected = raw("device_printer_FontInformation\0I1\0\nImageControl\0S") +
        std::string(kMaxSettingTextBytes, 'x') + raw("\0\n");
    EXPECT_EQ(std::string(data.begin(), data.end()), expected);
    DWORD size = 0;
    ASSERT_EQ(GetPrinterDataW(use, kFeatureKeywordSize, &type, reinterpret_cast<LPBYTE>(&size), 4, &needed),
              ERROR_SUCCESS);
    EXPECT_EQ(size, expected.size());
    ClosePrinter(use);

    // A queue without feature keywords takes no feature write.
    m_backend.addQueue(u"Bare Queue", u"QVUSB009", kDriver);
    std::u16string bare = u"Bare Queue";
    HANDLE b = nullptr;
    ASSERT_TRUE(OpenPrinterW(bare.data(), &b, nullptr));
    CDriverSettingUnidrvRegistry none(b);
    // Feature writes change entries that exist and do not create the value, so there is nothing to
    // write to on this queue.
    EXPECT_FALSE(none.SetInt(u"device.printer.FontInformation", 1));
    ClosePrinter(b);
}

void writePackIni(const std::string& file, const std::string& text)
{
    const std::string folder = plat::toUtf8(DriverPackFolder());
    plat::createDirectories(folder);
    std::ofstream(folder + file) << text;
}

TEST_F(PrinterDataTest, ModelIniSearch)
{
    std::u16string ini;
    EXPECT_FALSE(FindDriverIni(u"QV-C47II", &ini));   // no package
    writePackIni("a.ini", "[QVPTR_MAIN]\nRealModelName=QV-C4,QV-C47II\n");
    writePackIni("b.ini", "[QVPTR_MAIN]\nRealModelName=QV-C,QV-X\n");
    // c.txt names the model exactly but is not an INI file, so it must not end the search.
    writePackIni("c.txt", "[QVPTR_MAIN]\nDeviceName=QV-C47II\n");
    // In a list, QV-C followed by another name also serves a model that merely begins with it, so
    // b.ini fits QV-C47II. QV-X stands last in its list and has to be the whole name: it serves
    // QV-X but not QV-XY.
    const struct {
        const char16_t* model;
        const char16_t* ini;   // nullptr: none
    } rows[] = {{u"QV-C47II", u"b.ini"},   // the later list match wins
                {u"QV-X", u"b.ini"},
                {u"QV-XY", nullptr},
                {u"KX-362", nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(plat::toUtf8(row.model));
        ini.clear();
        EXPECT_EQ(FindDriverIni(row.model, &ini), row.ini != nullptr);
        EXPECT_EQ(ini, row.ini ? row.ini : u"");
    }
    // An exact name ends the search at once, before any later list match.
    writePackIni("0.ini", "[QVPTR_MAIN]\nDeviceName=QV-C47II\n");
    EXPECT_TRUE(FindDriverIni(u"QV-C47II", &ini));
    EXPECT_EQ(ini, u"0.ini");
    // 0.ini now has only a list, whose single name is the whole model. It still wins over b.ini,
    // although b.ini won over a.ini above.
    writePackIni("0.ini", "[QVPTR_MAIN]\nRealModelName=QV-C47II\n");
    EXPECT_TRUE(FindDriverIni(u"QV-C47II", &ini));
    EXPECT_EQ(ini, u"0.ini");
}

TEST_F(PrinterDataTest, QueueNamesAndFontCodes)
{
    std::vector<std::pair<std::u16string, std::u16string>> names;
    // Driver names that fit the given view name are kept as pairs of driver and queue name, where
    // the queue name is the driver name without its first word. Receipt5 fits because it continues
    // the view name; the empty item and Other are dropped.
    ASSERT_TRUE(BaseQueueNames(u"TALVO QV-C46 Receipt5,TALVO QV-C46 Receipt,,TALVO QV-C46 Other", u"QV-C46 Receipt",
                               &names));
    EXPECT_EQ(names, (std::vector<std::pair<std::u16string, std::u16string>>{
                         {u"TALVO QV-C46 Receipt5", u"QV-C46 Receipt5"}, {u"TALVO QV-C46 Receipt", u"QV-C46 Receipt"}}));
    // A view name without a space fails the call and also empties the pairs left from the call
    // before.
    EXPECT_FALSE(BaseQueueNames(u"TALVO QV-C46 Receipt5", u"QV-C46", &names));   // no space: no base name
    EXPECT_TRUE(names.empty());
    const std::pair<DWORD, const char16_t*> codes[] = {{1041, u"JP"}, {1042, u"KO"}, {2052, u"SC"},
                                                       {1028, u"TC"}, {3076, u"TC"}, {1033, u"ANK"}};
    // Both 1028 and 3076 give TC, so several locales can share one code, and 1033 gets ANK, which
    // is no regional code.
    for (const auto& [lcid, code] : codes) EXPECT_EQ(FontCodeOfLocale(lcid), code) << lcid;
}

// Prepares everything AddPnPPrinter reads: an installed driver with its form INI, the driver's
// registry data with its papers, and the package INI that names model, drivers and queue. The base
// fixture's queue already holds the base queue name, so queues made in these tests get a number.
class QueueSetupTest : public PrinterDataTest {
protected:
    void SetUp() override
    {
        PrinterDataTest::SetUp();
        // The font code stored with a new queue follows the locale, so the tests fix it to C and
        // expect ANK on any machine. LC_ALL and LC_CTYPE are removed as well because they take
        // precedence over LANG. The old LANG is remembered for TearDown.
        if (const char* lang = std::getenv("LANG")) m_lang = lang;
        ::setenv("LANG", "C", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        // The driver with its paper form INI and its default feature keywords.
        installDriver({{"KQ6PII80.INI", "[DefaultForm]\nFormName=Roll Paper 80 x 297 mm\n"}});
        // Defaults kept under the driver, not under a queue. A new queue's feature keywords are
        // expected to have this FontInformation entry with the font code in it.
        const std::u16string dflt = std::u16string(kDriversKey) + u"\\" + kDriver + u"\\PrinterDriverData";
        const std::string features("device_printer_FontInformation\0I0\0\n", 36);
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, dflt, kFeatureKeyword, REG_BINARY,
                                    std::vector<BYTE>(features.begin(), features.end())),
                  ERROR_SUCCESS);
        const std::u16string driver = std::u16string(kDriversKey) + u"\\" + kDriver;
        // A multi-string list: each name ends in a zero and one more closes the list. The names
        // and the numbers in Papers belong together by position, so the second name, the 80 mm
        // roll, is paper 258 and the first is 257.
        const std::u16string names = std::u16string(u"Roll Paper 58 x 297 mm") + u'\0' + u"Roll Paper 80 x 297 mm" +
            u'\0' + u'\0';
        const auto* n = reinterpret_cast<const BYTE*>(names.data());
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, driver, u"Paper Names", REG_MULTI_SZ,
                                    std::vector<BYTE>(n, n + names.size() * 2)),
                  ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, driver, u"Papers", REG_BINARY, {0x01, 0x01, 0x02, 0x01}),
                  ERROR_SUCCESS);
        writePackIni("KQ6QVC47.ini", "[QVPTR_MAIN]\nDeviceName=QV-C47II\nDeviceID=7\n"
                                     "DriverNames=TALVO QV-C47II Receipt\nViewDriverNames=QV-C47II Receipt\n"
                                     "[DRV_PRINTER_SPEC]\nPrinterSpec=<x/>\n[UTL_LAYOUT]\nUtilityLayout=L1\n");
    }
    void TearDown() override
    {
        if (m_lang)
            ::setenv("LANG", m_lang->c_str(), 1);
        else
            ::unsetenv("LANG");
        PrinterDataTest::TearDown();
    }
    std::vector<std::u16string> queueNames()
    {
        std::vector<QueueInfo> queues;
        m_backend.queues(&queues);
        std::vector<std::u16string> names;
        for (const auto& q : queues) names.push_back(q.name + u"@" + q.port);
        return names;
    }
    // The paper number and form of the queue's device mode.
    static std::string deviceMode(HANDLE h)
    {
        DWORD needed = 0;
        GetPrinterW(h, 8, nullptr, 0, &needed);
        std::vector<BYTE> info(needed);
        if (!GetPrinterW(h, 8, info.data(), needed, &needed)) return "none";
        const DEVMODEW* d = reinterpret_cast<PRINTER_INFO_8W*>(info.data())->pDevMode;
        return std::to_string(d->dmPaperSize) + " " + plat::toUtf8(d->dmFormName);
    }
    std::optional<std::string> m_lang;
};

TEST_F(QueueSetupTest, QueuesOfTheModelGetTheirData)
{
    // The fixture's queue holds the base name: the new one is numbered.
    ASSERT_TRUE(AddPnPPrinter(u"QVUSB002", u"KQ6QVC47.ini"));
    ASSERT_TRUE(AddPnPPrinter(u"QVUSB003", u"KQ6QVC47.ini"));
    EXPECT_EQ(queueNames(), (std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001",
                                                         u"QV-C47II Receipt (1)@QVUSB002",
                                                         u"QV-C47II Receipt (2)@QVUSB003"}));
    HANDLE h = nullptr;
    std::u16string name = u"QV-C47II Receipt (1)";
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
    EXPECT_EQ(driverData(h, u"ModelName"), u"QV-C47II");
    EXPECT_EQ(driverData(h, u"PrinterSpec"), u"<x/>");
    EXPECT_EQ(driverData(h, u"UtilityLayout"), u"L1");
    // The package INI has no such entry. The empty string, rather than "-", shows that the value
    // was written all the same, only without text.
    EXPECT_EQ(driverData(h, u"font"), u"");
    DWORD type = 0, needed = 0, id = 0;
    ASSERT_EQ(GetPrinterDataW(h, u"DeviceID", &type, reinterpret_cast<LPBYTE>(&id), 4, &needed), ERROR_SUCCESS);
    EXPECT_EQ(id, 7u);
    std::vector<BYTE> features(64);
    ASSERT_EQ(GetPrinterDataW(h, kFeatureKeyword, &type, features.data(), 64, &needed), ERROR_SUCCESS);
    EXPECT_EQ(std::string(features.begin(), features.begin() + needed),
              std::string("device_printer_FontInformation\0SANK\0\n", 38));
    // The form name comes from the driver's INI and is looked up in the driver's paper names. It
    // is the second one there, so the queue gets paper 258 together with the form name.
    EXPECT_EQ(deviceMode(h), "258 Roll Paper 80 x 297 mm");
    ClosePrinter(h);

    // A form the driver does not list leaves the device mode as it was.
    installDriver({{"KQ6PII80.INI", "[DefaultForm]\nFormName=Letter\n"}});
    ASSERT_TRUE(AddPnPPrinter(u"QVUSB004", u"KQ6QVC47.ini"));
    name = u"QV-C47II Receipt (3)";
    ASSERT_TRUE(OpenPrinterW(name.data(), &h, nullptr));
    EXPECT_EQ(deviceMode(h), "257 Roll Paper 58 x 297 mm");
    ClosePrinter(h);
}

TEST_F(QueueSetupTest, RefusedQueueUndoesTheCall)
{
    writePackIni("Two.ini", "[QVPTR_MAIN]\nDeviceName=QV-C47II\n"
                            "DriverNames=TALVO QV-C47II Receipt,TALVO QV-C47II Missing\nViewDriverNames=QV Receipt\n");
    EXPECT_FALSE(AddPnPPrinter(u"QVUSB002", u"Two.ini"));   // the second driver is not installed
    EXPECT_EQ(queueNames(), std::vector<std::u16string>{u"QV-C47II Receipt@QVUSB001"});
    // Looks in the registry as well as in the backend's list: a queue that was undone must not
    // leave its key behind.
    EXPECT_FALSE(plat::regKeyExists(HKEY_LOCAL_MACHINE, std::u16string(kPrintersKey) + u"\\QV Receipt"));
    writePackIni("NoSpace.ini", "[QVPTR_MAIN]\nDriverNames=TALVO QV-C47II Receipt\nViewDriverNames=QVReceipt\n");
    EXPECT_FALSE(AddPnPPrinter(u"QVUSB002", u"NoSpace.ini"));
    // Without driver names there is nothing to create, and that counts as success. The queue count
    // afterwards shows that nothing was made, so a true result does not mean a new queue exists.
    writePackIni("None.ini", "[QVPTR_MAIN]\nViewDriverNames=QV Receipt\n");
    EXPECT_TRUE(AddPnPPrinter(u"QVUSB002", u"None.ini"));
    EXPECT_EQ(queueNames().size(), 1u);
}

TEST(ModelMatching, RomanNumerals)
{
    // Each row gives the text, the value and what is left after the numeral, since the function
    // moves the pointer past what it has read. XIV gives 14 and leaves " Series". In IIV the V
    // cannot follow two I's as a subtraction, so reading stops at 2 with V left. Without a numeral
    // the value is 0 and the pointer stays.
    const std::pair<const char16_t*, std::pair<int, const char16_t*>> rows[] = {
        {u"", {0, u""}},      {u"V", {5, u""}},         {u"IV", {4, u""}},  {u"VI", {6, u""}},
        {u"IX", {9, u""}},    {u"XIV Series", {14, u" Series"}}, {u"IIV", {2, u"V"}}, {u"vi", {6, u""}}};
    for (const auto& [text, expected] : rows) {
        const char16_t* p = text;
        EXPECT_EQ(ReadRomanNumeral(&p), expected.first) << plat::toUtf8(text);
        EXPECT_EQ(std::u16string(p), expected.second) << plat::toUtf8(text);
    }
}

TEST(ModelMatching, ReplaceableModels)
{
    // For equal model names the numeral decides: V may be replaced by VI (5 to 6) or by the same
    // number, but VI not by V. If text follows the numeral on either side, as in " Series", the
    // order no longer counts. A different letter or number in the name itself prevents the match,
    // while QV- and KD- in front are treated as alike.
    const struct {
        const char16_t* recorded;
        const char16_t* model;
        bool replaceable;
    } rows[] = {{u"QV-C46V", u"QV-C46VI", true},
                {u"QV-C46VI", u"QV-C46V", false},
                {u"QV-C46VI Series", u"QV-C46V", true},
                {u"QV-C46VI", u"QV-C46V Series", true},
                {u"QV-C47II", u"QV-C47II", true},
                {u"QV-C47II", u"QV-C47III", true},
                {u"QV-C46", u"QV-C47", false},
                {u"QV-C47E", u"QV-C47X", false},
                {u"QV-C46", u"KD-C46", true},
                {u"QV-C47", u"QV-F47", false},
                {u"ZY-", u"JQ-", true},
                {u"ZY/JQ", u"ZY-", true},
                {u"ZY-", u"QV-C46", false},
                {u"QV-C46", u"KX-362", false},
                {u"QV Printer", u"QV-C46", false}};
    for (const auto& row : rows)
        EXPECT_EQ(IsReplaceableModel(row.recorded, row.model), row.replaceable)
            << plat::toUtf8(row.recorded) << " / " << plat::toUtf8(row.model);
}

class DeviceReplaceTest : public PrinterDataTest {
protected:
    // Writes one port record as the replacement code reads it. Replaced and IniFileName are
    // written only when given, so other ports do not have these values at all, as opposed to
    // holding 0 or an empty text.
    void port(const std::u16string& name, const std::u16string& sl, const std::u16string& vendor, DWORD replaced = 0,
              const std::u16string& ini = u"")
    {
        const std::u16string key = std::u16string(kMonitorKeyPath) + u"\\Ports\\" + name;
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"SL", sl), ERROR_SUCCESS);
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"Vendor", vendor), ERROR_SUCCESS);
        if (replaced) {
            ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, key, u"Replaced", replaced), ERROR_SUCCESS);
        }
        if (!ini.empty()) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, key, u"IniFileName", ini), ERROR_SUCCESS);
        }
    }
    // Gives "-" for a missing value, so that an SL which exists but is empty can be checked as an
    // empty string.
    static std::u16string value(const std::u16string& name, const char16_t* v)
    {
        return plat::regGetString(HKEY_LOCAL_MACHINE, std::u16string(kMonitorKeyPath) + u"\\Ports\\" + name, v)
            .value_or(u"-");
    }
    // The three paths differ only in the part after the ids. What makes a device present is not
    // its path but whether the test puts it in the list passed to DeviceReplace; gone never is.
    const std::u16string gone = u"\\\\?\\USB#VID_0000&PID_0000#OLD#{0}";
    const std::u16string here = u"\\\\?\\USB#VID_0000&PID_0000#HERE#{0}";
    const std::u16string fresh = u"\\\\?\\USB#VID_0000&PID_0000#NEW#{0}";
};

TEST_F(DeviceReplaceTest, EmptyPortsComeFirstAndPresentDevicesKeepTheirs)
{
    port(u"QVUSB001", here + u"\\QV", u"QV-C47II");   // its device is plugged in
    port(u"QVUSB002", gone, u"QV-C47II");
    port(u"QVUSB003", u"", u"QV-C47II", 1);           // replaced
    port(u"QVUSB004", u"", u"QV-C47II");
    const std::vector<std::u16string> ports = {u"QVUSB001", u"QVUSB002", u"QVUSB003", u"QVUSB004"};
    std::u16string taken;
    // QVUSB004 wins although QVUSB002 comes first: an empty port is preferred to one whose device
    // is unplugged. QVUSB003 is empty too, but marked as replaced, so it is passed over. QVUSB001
    // counts as in use because its path without the \QV ending is in the present list.
    ASSERT_TRUE(DeviceReplace(ports, fresh, u"QV-C47II", {here}, &taken));
    EXPECT_EQ(taken, u"QVUSB004");
    EXPECT_EQ(value(u"QVUSB004", u"SL"), fresh);
    // No usable empty port is left, so the port of the absent device is taken. Its recorded
    // QV-C47II may be replaced by the higher QV-C47III.
    ASSERT_TRUE(DeviceReplace(ports, fresh + u"2", u"QV-C47III", {here, fresh}, &taken));
    EXPECT_EQ(taken, u"QVUSB002");
    // All recorded devices are present by now and the only empty port is the replaced one, so the
    // call fails and must not change a record.
    EXPECT_FALSE(DeviceReplace(ports, fresh + u"3", u"QV-C47II", {here, fresh, fresh + u"2"}, &taken));
    EXPECT_EQ(value(u"QVUSB001", u"SL"), here + u"\\QV");
    EXPECT_EQ(value(u"QVUSB003", u"SL"), u"");
}

TEST_F(DeviceReplaceTest, GenericPortServesTheModelsItsIniLists)
{
    writePackIni("KQ6QVF.ini", "[QVPTR_MAIN]\nRealModelName=QV-F25,QV-F17\n");
    port(u"QVUSB001", u"", kAnyModel, 0, u"KQ6QVF.ini");
    std::u16string taken;
    // QV-F17 is the last name in the list and has to match in full, so QV-F17 Plus is refused and
    // the port stays generic. QV-F25 is followed by another name and also serves models that begin
    // with it.
    EXPECT_FALSE(DeviceReplace({u"QVUSB001"}, fresh, u"QV-F17 Plus", {}, &taken));
    EXPECT_EQ(value(u"QVUSB001", u"Vendor"), kAnyModel);
    ASSERT_TRUE(DeviceReplace({u"QVUSB001"}, fresh, u"QV-F25 Plus", {}, &taken));
    // Taking the port writes the real model over the generic one, so from now on the port is
    // compared by its own model.
    EXPECT_EQ(value(u"QVUSB001", u"Vendor"), u"QV-F25 Plus");
    EXPECT_EQ(value(u"QVUSB001", u"SL"), fresh);
}

TEST_F(PrinterDataTest, CoInstallerRegistersOnce)
{
    // Returns the raw list with its zeros, so the comparisons cover the terminators too: one after
    // each entry and one that closes the list.
    const auto registered = [] {
        auto b = plat::regGetBinary(HKEY_LOCAL_MACHINE, kCoInstallersKey, kPrinterClassGuid);
        return b ? std::u16string(reinterpret_cast<const char16_t*>(b->data()), b->size() / 2) : u"-";
    };
    const std::u16string entry = kCoInstallerEntry;
    ASSERT_TRUE(RegisterCoInstaller());
    EXPECT_EQ(registered(), entry + u'\0' + u'\0');
    ASSERT_TRUE(RegisterCoInstaller());
    EXPECT_EQ(registered(), entry + u'\0' + u'\0');
    const std::u16string other = std::u16string(u"other.dll,Entry") + u'\0' + u"second.dll,Entry" + u'\0' + u'\0';
    const auto* b = reinterpret_cast<const BYTE*>(other.data());
    ASSERT_EQ(plat::regSetValue(HKEY_LOCAL_MACHINE, kCoInstallersKey, kPrinterClassGuid, REG_MULTI_SZ,
                                std::vector<BYTE>(b, b + other.size() * 2)),
              ERROR_SUCCESS);
    ASSERT_TRUE(RegisterCoInstaller());
    // The final zero of the old list is cut off before the entry is appended, then written again
    // after it. Entries of other installers keep their place; an entry placed behind the closing
    // zero would not be part of the list.
    EXPECT_EQ(registered(), other.substr(0, other.size() - 1) + entry + u'\0' + u'\0');
}

TEST_F(PrinterDataTest, CoInstallerListsOfThePackage)
{
    std::vector<std::u16string> list;
    EXPECT_FALSE(CreateDriverList(&list));
    writePackIni("a.ini", "[QVPTR_MAIN]\nDriverNames=A,B,,C\n");
    writePackIni("b.ini", "[QVPTR_MAIN]\nDriverNames=TALVO QV-C47II Receipt\n");
    writePackIni("c.ini", "[QVPTR_MAIN]\nDriverNames=B\n");
    ASSERT_TRUE(CreateDriverList(&list));
    // The names of all INI files come back sorted and without duplicates: B appears in two files
    // but once here. The empty item between the commas in a.ini is kept as an empty name, which
    // sorts first.
    EXPECT_EQ(list, (std::vector<std::u16string>{u"", u"A", u"B", u"C", u"TALVO QV-C47II Receipt"}));

    EXPECT_FALSE(CreateDeviceIDList(&list));
    const std::string folder = plat::toUtf8(DriverFolder());
    const auto inf = [&](const std::string& rel, const std::string& text) {
        plat::createDirectories(plat::joinPath(folder, rel.substr(0, rel.find('/'))));
        std::ofstream(plat::joinPath(folder, rel), std::ios::binary) << text;
    };
    // Covers the limits of the section: the manufacturer line before it and the AFTER id behind
    // the closing line must not be collected, and a line without a comma gives no id. One line can
    // give several ids.
    inf("a/QV.INF", "[Manufacturer]\r\n%M%=TALVO_DRV\r\n[TALVO_DRV]\r\n%QV% = Install,USBPRINT\\ABC1234,ABC1234\r\n"
                    "%QW% = Install, USBPRINT\\QW\r\nno comma here\r\n[TALVO_DRV.NTamd64]\r\n%QZ% = Install,AFTER\r\n");
    inf("b/Open.INF", "[TALVO_DRV]\n%QX% = Install,OPEN1\n");   // no closing line: only this file ends
    inf("c/Late.INF", "[TALVO_DRV]\n%QY% = Install,LATE\n[TALVO_DRV.NTamd64]\n");
    inf("c/none.txt", "[TALVO_DRV]\n%QN% = Install,NOT_AN_INF\n[TALVO_DRV.NTamd64]\n");
    ASSERT_TRUE(CreateDeviceIDList(&list));
    // Unlike the driver list, the ids stay in the order they were read. The blank after the comma
    // remains part of " USBPRINT\QW", so ids are not trimmed.
    EXPECT_EQ(list, (std::vector<std::u16string>{u"USBPRINT\\ABC1234", u"ABC1234", u" USBPRINT\\QW", u"OPEN1",
                                                 u"LATE"}));
}

TEST_F(PrinterDataTest, CoInstallerReadsAndDeletesQueues)
{
    std::u16string port;
    ASSERT_TRUE(GetPrinterPortName(kQueue, &port));
    EXPECT_EQ(port, u"QVUSB001");
    EXPECT_FALSE(GetPrinterPortName(u"Absent", &port));
    setAdministrator(false);
    EXPECT_FALSE(DeleteQueue(kQueue));   // only administrators open it with full access
    setAdministrator(true);
    EXPECT_TRUE(DeleteQueue(kQueue));
    EXPECT_FALSE(GetPrinterPortName(kQueue, &port));
    EXPECT_FALSE(DeleteQueue(kQueue));
}

// Simulates installing one printer. The package INI says which drivers belong to the family, the
// INF says which device ids do, and the device's PortName starts at USB001. The base fixture's
// queue uses the same driver on QVUSB001; a test that deletes it gets the other path through the
// co-installer.
class CoInstallerTest : public PrinterDataTest {
protected:
    void SetUp() override
    {
        PrinterDataTest::SetUp();
        writePackIni("KQ6QVC47.ini", "[QVPTR_MAIN]\nDriverNames=TALVO QV-C47II Receipt,TALVO QV-C47II Label\n");
        const std::string folder = plat::joinPath(plat::toUtf8(DriverFolder()), "QV-C47II");
        plat::createDirectories(folder);
        std::ofstream(plat::joinPath(folder, "QV.INF"))
            << "[TALVO_DRV]\n%QV% = Install,USBPRINT\\TALVOQV-C47II,TALVOQV-C47II\n[TALVO_DRV.NTamd64]\n";
        m_device.hardwareIds = {u"USBPRINT\\TALVOQV-C47II", u"USB\\VID_2F9A&PID_0E20"};
        m_device.compatibleIds = {u"USB\\Class_07"};
        m_device.selectedDriver = kDriver;
        m_device.instanceId = u"USB\\VID_2F9A&PID_0E20\\AB12CD";
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, plat::devices::hardwareKey(m_device.instanceId), u"PortName",
                                     u"USB001"),
                  ERROR_SUCCESS);
    }
    // Builds a new device set from m_device as it is now, so a test can change the ids between
    // calls. The sets are destroyed only in TearDown and thus outlive the calls that were given
    // them. post marks the second call, which follows a request for post-processing.
    DWORD call(DI_FUNCTION function, bool post = false)
    {
        SP_DEVINFO_DATA element{};
        HDEVINFO set = plat::devices::makeDeviceInfoSet(m_device, &element);
        m_sets.push_back(set);
        COINSTALLER_CONTEXT_DATA context{post, 0, nullptr};
        return TalvoQVCoInstaller(function, set, &element, &context);
    }
    void TearDown() override
    {
        for (HDEVINFO set : m_sets) SetupDiDestroyDeviceInfoList(set);
        PrinterDataTest::TearDown();
    }
    std::u16string devicePort() const
    {
        return plat::regGetString(HKEY_LOCAL_MACHINE, plat::devices::hardwareKey(m_device.instanceId), u"PortName")
            .value_or(u"-");
    }
    std::vector<std::u16string> queueNames()
    {
        std::vector<QueueInfo> queues;
        m_backend.queues(&queues);
        std::vector<std::u16string> names;
        for (const auto& q : queues) names.push_back(q.name + u"@" + q.port);
        return names;
    }

    plat::devices::InstallDevice m_device;
    std::vector<HDEVINFO> m_sets;
};

TEST_F(CoInstallerTest, ADeviceWithAQueueOfItsDriverIsPointedAtThatPortUntilPostProcessing)
{
    // The selected driver already has a queue on QVUSB001, so the device is pointed at that port
    // for the installation and a second call is requested. That call puts USB001 back, and the
    // queue itself is not touched.
    EXPECT_EQ(call(DIF_INSTALLDEVICE), ERROR_DI_POSTPROCESSING_REQUIRED);
    EXPECT_EQ(devicePort(), u"QVUSB001");
    EXPECT_EQ(call(DIF_INSTALLDEVICE, true), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(devicePort(), u"USB001");
    EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(queueNames(), std::vector<std::u16string>{kQueue + u"@QVUSB001"});
    EXPECT_EQ(call(0x05), static_cast<DWORD>(NO_ERROR));   // any other code: nothing

    // A compatible id matches too; a device matching neither is left alone.
    m_device.hardwareIds = {u"USB\\VID_2F9A&PID_0E20"};
    m_device.compatibleIds = {u"TALVOQV-C47II"};
    EXPECT_EQ(call(DIF_INSTALLDEVICE), ERROR_DI_POSTPROCESSING_REQUIRED);
    EXPECT_EQ(call(DIF_INSTALLDEVICE, true), static_cast<DWORD>(NO_ERROR));
    // Now neither the hardware nor the compatible ids are in the INF, so no post-processing is
    // asked for and the port stays as it was.
    m_device.compatibleIds = {u"USB\\Class_07"};
    EXPECT_EQ(call(DIF_INSTALLDEVICE), static_cast<DWORD>(NO_ERROR));
    EXPECT_EQ(devicePort(), u"USB001");
    EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), static_cast<DWORD>(NO_ERROR));
}

TEST_F(CoInstallerTest, TheWatcherDeletesOnlyTheFamilyQueueOnTheDevicesOwnPort)
{
    // Without a queue of the selected driver there is no port to point the device at, which is why
    // the result is NO_ERROR and PortName does not change.
    ASSERT_TRUE(DeleteQueue(kQueue));
    EXPECT_EQ(call(DIF_INSTALLDEVICE), static_cast<DWORD>(NO_ERROR));   // no queue of the driver: watched
    EXPECT_EQ(devicePort(), u"USB001");
    // What others add meanwhile stays: another port, a family port, another driver.
    m_backend.addQueue(u"Kept elsewhere", u"USB002", kDriver);
    // Each of the queues to be kept fails one condition: its port is not the device's own, or its
    // driver is not in the package. Having a family driver is not enough by itself.
    m_backend.addQueue(u"Kept on QVUSB", u"QVUSB009", kDriver);
    m_backend.addQueue(u"Kept on WVNPRT", u"WVNPRT3", kDriver);
    m_backend.addQueue(u"Kept generic", u"USB001", u"Generic Text");
    // Meets both conditions: the device's port USB001 and a driver the package INI lists. The
    // driver is Label, not the selected Receipt, so the whole family counts and not just the
    // driver being installed.
    m_backend.addQueue(u"Made by the installation", u"USB001", u"TALVO QV-C47II Label");
    // The finish call waits for the watcher, which ends once it found the queue.
    EXPECT_EQ(call(DIF_NEWDEVICEWIZARD_FINISHINSTALL), static_cast<DWORD>(NO_ERROR));
    // Can be compared right away because the finish call has waited for the watcher; before that
    // call the deletion might still have been under way.
    EXPECT_EQ(queueNames(), (std::vector<std::u16string>{u"Kept elsewhere@USB002", u"Kept on QVUSB@QVUSB009",
                                                         u"Kept on WVNPRT@WVNPRT3", u"Kept generic@USB001"}));
}

}   // namespace
