// The component runtime end to end: a server module registered by the regsvr tool, created by
// ProgID, called by name and by dispatch id with every argument kind, and unloaded when nothing
// holds it any more. Also the value types (GUID text, BSTR, VARIANT conversions) it rests on.
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/com/Automation.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/registry/RegTesting.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <thread>

using plat::com::CallArg;
using plat::com::ComPtr;
using plat::com::Variant;

namespace {

// The other two paths are built from this one, so it has to stay above them: namespace-scope
// objects in one file are initialised in the order they are written. Tests compare kServer
// character for character with the registered path, so its spelling matters as well as the file it
// leads to.
const std::string kBin = POS_BIN_DIR;
const std::string kServer = kBin + "/ComTestServer.so";
const std::string kRegsvr = kBin + "/regsvr";
// Has to equal the class id that the server module registers for itself, since the tests look up
// the module path and ProgID by this constant and compare the ProgID lookup with it.
constexpr CLSID kServerClsid = plat::com::guid("{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}");

// A fresh machine root per test, so the registry starts empty.
class ComTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        // The new machine root is in place before the registry is reset, and both come before the
        // runtime starts. S_OK is demanded rather than mere success: a second CoInitialize on a
        // thread answers S_FALSE, so a test that left its initialisation unbalanced shows up here.
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override
    {
        // gtest calls this after the test body has returned, so the interface pointers held in its
        // locals are already released and their modules can be let go. It has to run before
        // CoUninitialize, while the runtime is still up on this thread.
        CoFreeUnusedLibraries();
        CoUninitialize();
        MachineRootTest::TearDown();
    }

    // Runs regsvr as its own process; its exit code, output in *out.
    int regsvr(const std::vector<std::string>& args, std::string* out = nullptr,
               const std::string& folder = "")
    {
        plat::ProcessOptions options;
        options.workingDirectory = folder;
        options.captureOutput = true;
        std::string text;
        auto code = plat::runProcess(kRegsvr, args, 20000, &text, options);
        if (out) *out = text;
        // A run that yields no exit code becomes -1, which matches none of regsvr's own codes (0
        // to 5), so it cannot be mistaken for an expected failure.
        return code ? static_cast<int>(*code) : -1;
    }

    // Registers through the real tool in a child process, so what the tests then read back was
    // written outside this process. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void registerServer()
    {
        std::string out;
        ASSERT_EQ(regsvr({kServer}, &out), 0) << out;
    }

    // Goes from ProgID to class id to object, the way a client does. ASSERT needs a function
    // returning void, so failures here are only recorded and an empty pointer comes back; callers
    // test the pointer before using it.
    ComPtr<IDispatch> createServer()
    {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(u"ComTest.Server.1", &clsid), S_OK);
        ComPtr<IDispatch> d;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, d.putVoid()), S_OK)
            << plat::com::lastCreateError();
        return d;
    }
};

bool moduleMapped(const std::string& path)
{
    // RTLD_NOLOAD yields a handle only if the module is already mapped, but that handle still
    // counts as a reference. Without the dlclose the check itself would keep the module in memory.
    // This asks the loader, whereas isServerLoaded asks the runtime.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) ::dlclose(h);
    return h != nullptr;
}

// The callback object the server calls through the IDispatch it is handed.
class Sink : public plat::com::DispatchObject {
public:
    // dispatchMap is static, so it can be called here although the base class is not constructed
    // yet.
    Sink() : DispatchObject(dispatchMap(), this) {}
    LONG Notify(LONG value, LONG* reply)
    {
        // Leaves two traces of one call: the value stays in the object for seen(), and the reply
        // goes back through the pointer. A value of 7 gives seen() == 7 and a reply of 1007.
        m_seen = value;
        *reply = value + 1000;
        return 0;
    }
    LONG seen() const { return m_seen; }
    static std::span<const plat::com::DispatchEntry> dispatchMap();

private:
    LONG m_seen = 0;
};
// Defined after the class because the entry names Sink::Notify. The span from dispatchMap only
// refers to this array, which lives as long as the program.
const plat::com::DispatchEntry kSinkTable[] = {POS_DISP_FUNCTION(Sink, Notify, 1)};
std::span<const plat::com::DispatchEntry> Sink::dispatchMap() { return kSinkTable; }

}   // namespace

TEST(ComValues, GuidTextForms)
{
    struct Row {
        const char* text;
        bool ok;
        const char* canonical;
    };
    // Rows 0 to 2 show that letter case and the braces are optional on input while output is upper
    // case with braces. The failures each break one thing: a digit short (3), a letter that is not
    // hexadecimal (4), a wrong separator (5), no text at all (6).
    const Row rows[] = {
        /* 0 */ {"{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}", true, "{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}"},
        /* 1 */ {"{6d2c1f40-2b7a-4e51-9c3d-0a1b2c3d4e5f}", true, "{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}"},
        /* 2 */ {"6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F", true, "{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5F}"},
        /* 3 */ {"{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5}", false, ""},
        /* 4 */ {"{6D2C1F40-2B7A-4E51-9C3D-0A1B2C3D4E5G}", false, ""},
        /* 5 */ {"{6D2C1F40x2B7A-4E51-9C3D-0A1B2C3D4E5F}", false, ""},
        /* 6 */ {"", false, ""},
        /* 7 */ {"{00020400-0000-0000-C000-000000000046}", true, "{00020400-0000-0000-C000-000000000046}"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto g = plat::com::parseGuid(std::string_view(rows[i].text));
        ASSERT_EQ(g.has_value(), rows[i].ok) << "row " << i;
        if (g) {
            EXPECT_EQ(plat::com::guidToUtf8(*g), rows[i].canonical) << "row " << i;
        }
    }
    // Comparing with the constant checks the field values themselves; the text round trip above
    // would also pass if parsing and printing shared the same mistake.
    EXPECT_EQ(*plat::com::parseGuid(std::string_view(rows[7].text)), IID_IDispatch);

    // The text takes 32 digits, 4 dashes and 2 braces, 38 characters, plus the terminating zero. A
    // buffer of 38 is therefore one short and gives 0, and on success the returned 39 counts the
    // terminator.
    char16_t buf[39];
    EXPECT_EQ(StringFromGUID2(IID_IDispatch, buf, 38), 0);
    ASSERT_EQ(StringFromGUID2(IID_IDispatch, buf, 39), 39);
    EXPECT_EQ(std::u16string(buf), u"{00020400-0000-0000-C000-000000000046}");
    CLSID back{};
    EXPECT_EQ(CLSIDFromString(buf, &back), S_OK);
    EXPECT_EQ(back, IID_IDispatch);
    EXPECT_EQ(CLSIDFromString(u"{00020400-0000-0000-C000-00000000004}", &back), CO_E_CLASSSTRING);
}

TEST(ComValues, BstrKeepsLengthAndZeros)
{
    // The array has no terminator and a zero in the middle, so only the explicit length of 3 can
    // describe it; a scan for the end would stop after one character.
    const char16_t text[] = {u'a', 0, u'b'};
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    // The length sits in the four bytes before the characters and counts bytes, not characters: 3
    // characters of 2 bytes make 6. The terminator checked below lies beyond that length and is
    // not counted.
    std::uint32_t prefix;
    std::memcpy(&prefix, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(plat::com::bstrView(s), std::u16string_view(text, 3));
    SysFreeString(s);

    // A byte length need not be even. SysStringLen rounds down, 3 / 2 = 1, and the byte after the
    // data is still zero.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    EXPECT_EQ(reinterpret_cast<char*>(odd)[3], 0);
    SysFreeString(odd);

    BSTR zeros = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(zeros[0], 0);
    EXPECT_EQ(zeros[1], 0);
    // Takes the address of the BSTR because the string may move; the old pointer must not be used
    // afterwards, and the free below releases the new one.
    EXPECT_TRUE(SysReAllocString(&zeros, u"xyz"));
    EXPECT_EQ(SysStringLen(zeros), 3u);
    SysFreeString(zeros);

    // A null BSTR stands for an empty string: its length is 0 and freeing it does nothing. An
    // empty source text is different, as it gives a real allocation that has to be freed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(ComValues, VariantChangeType)
{
    auto i4 = [](LONG v) {
        Variant x;
        x.vt = VT_I4;
        x.lVal = v;
        return x;
    };
    auto r8 = [](double v) {
        Variant x;
        x.vt = VT_R8;
        x.dblVal = v;
        return x;
    };
    auto text = [](const char16_t* s) { return Variant(std::u16string_view(s)); };
    auto boolean = [](bool b) {
        Variant x;
        x.vt = VT_BOOL;
        x.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
        return x;
    };
    auto ui1 = [](BYTE v) {
        Variant x;
        x.vt = VT_UI1;
        x.bVal = v;
        return x;
    };
    auto null = [] {
        Variant x;
        x.vt = VT_NULL;
        return x;
    };
    // Row 13 reads its number through this address at conversion time, so the variable has to
    // outlive the table.
    static LONG seven = 7;
    struct Row {
        Variant src;
        VARTYPE to;
        HRESULT hr;
        const char* result;
    };
    // Overflow depends on the target's range: 70000 is above 32767 (row 3), 255 above 127 (row
    // 14), and 4294967295 fits VT_UI4 but not VT_I4 (rows 15 and 16). VT_EMPTY converts to zero
    // while VT_NULL is a mismatch (rows 11 and 12). Text may carry spaces or an exponent (rows 1
    // and 17). A by-reference target is a bad type, not a mismatch (row 20).
    const Row rows[] = {
        /*  0 */ {i4(5), VT_BSTR, S_OK, "VT_BSTR \"5\""},
        /*  1 */ {text(u" 42 "), VT_I4, S_OK, "VT_I4 42"},
        /*  2 */ {text(u"abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
        /*  3 */ {i4(70000), VT_I2, DISP_E_OVERFLOW, ""},
        /*  4 */ {i4(-1), VT_UI4, DISP_E_OVERFLOW, ""},
        /*  5 */ {r8(2.5), VT_I4, S_OK, "VT_I4 2"},   // half-way rounds to even
        /*  6 */ {r8(3.5), VT_I4, S_OK, "VT_I4 4"},
        /*  7 */ {boolean(true), VT_I4, S_OK, "VT_I4 -1"},
        /*  8 */ {text(u"True"), VT_BOOL, S_OK, "VT_BOOL -1"},
        /*  9 */ {text(u"0"), VT_BOOL, S_OK, "VT_BOOL 0"},
        /* 10 */ {Variant(), VT_BSTR, S_OK, "VT_BSTR \"\""},
        /* 11 */ {Variant(), VT_I4, S_OK, "VT_I4 0"},
        /* 12 */ {null(), VT_I4, DISP_E_TYPEMISMATCH, ""},
        /* 13 */ {Variant::byRef(&seven), VT_BSTR, S_OK, "VT_BSTR \"7\""},
        /* 14 */ {ui1(255), VT_I1, DISP_E_OVERFLOW, ""},
        /* 15 */ {text(u"4294967295"), VT_UI4, S_OK, "VT_UI4 4294967295"},
        /* 16 */ {text(u"4294967295"), VT_I4, DISP_E_OVERFLOW, ""},
        /* 17 */ {text(u"1.5e2"), VT_I2, S_OK, "VT_I2 150"},
        /* 18 */ {i4(3), VT_R8, S_OK, "VT_R8 3"},
        /* 19 */ {i4(3), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
        /* 20 */ {i4(3), VT_BYREF | VT_I4, DISP_E_BADVARTYPE, ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Variant out;
        HRESULT hr = VariantChangeType(&out, &rows[i].src, 0, rows[i].to);
        EXPECT_EQ(hr, rows[i].hr) << "row " << i;
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(plat::com::describeVariant(out), rows[i].result) << "row " << i;
        } else {
            // out is new for each row and starts as VT_EMPTY, so this shows that a failed
            // conversion leaves no partial value or changed tag in the destination.
            EXPECT_EQ(out.vt, VT_EMPTY) << "row " << i;
        }
    }

    // In place, and the text form of BOOL on request.
    Variant v = boolean(true);
    // Source and destination are the same object, so the old value must be read before it is
    // replaced. The second call turns the text "True" back into VARIANT_TRUE.
    EXPECT_EQ(VariantChangeType(&v, &v, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(v.asUtf8(), "True");
    EXPECT_EQ(VariantChangeType(&v, &v, 0, VT_BOOL), S_OK);
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);
}

TEST(ComValues, VariantCopyOwnsItsText)
{
    Variant a(std::u16string_view(u"text"));
    Variant b;
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Both destructors free their own string, so a shared pointer would be freed twice. Clearing a
    // before reading b shows that the copy does not lean on the original.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    a.clear();
    EXPECT_EQ(b.asUtf8(), "text");

    // A by-reference source copies as a reference; VariantCopyInd copies the value.
    BSTR target = plat::com::allocBstr(u"ref");
    Variant ref = Variant::byRef(&target);
    Variant shallow, deep;
    ASSERT_EQ(VariantCopy(&shallow, &ref), S_OK);
    EXPECT_EQ(shallow.pbstrVal, &target);
    ASSERT_EQ(VariantCopyInd(&deep, &ref), S_OK);
    EXPECT_EQ(deep.vt, VT_BSTR);
    EXPECT_NE(deep.bstrVal, target);
    // The test owns this string and frees it once. ref and shallow still hold the address of
    // target, but clearing a by-reference variant leaves what it points to alone; deep frees its
    // own copy.
    SysFreeString(target);

    // A plain VARIANT, with no destructor to clear it again. 0x0FFF sets every type bit and
    // matches none of the value types, so VariantClear refuses it.
    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

TEST_F(ComTest, RegsvrRegistersAndUnregisters)
{
    registerServer();
    auto path = plat::com::registeredServerPath(kServerClsid);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, kServer);
    EXPECT_EQ(plat::com::registeredThreadingModel(kServerClsid), u"Apartment");

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"comtest.server.1", &clsid), S_OK);   // names without regard to case
    EXPECT_EQ(clsid, kServerClsid);
    // ProgIDFromCLSID allocates the text and hands it to the caller, who returns it with
    // CoTaskMemFree.
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(kServerClsid, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"ComTest.Server.1");
    CoTaskMemFree(progId);
    ASSERT_EQ(CLSIDFromString(u"ComTest.Server.1", &clsid), S_OK);

    std::string out;
    ASSERT_EQ(regsvr({"/u", kServer}, &out), 0) << out;
    // Removal has to take away the lookups in both directions. They fail with different codes: an
    // unknown ProgID is CO_E_CLASSSTRING, an unknown class id REGDB_E_CLASSNOTREG.
    EXPECT_FALSE(plat::com::registeredServerPath(kServerClsid));
    EXPECT_EQ(CLSIDFromProgID(u"ComTest.Server.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(ProgIDFromCLSID(kServerClsid, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(ComTest, RegsvrMakesARelativePathAbsolute)
{
    std::string out;
    // The bare file name only resolves because the child runs with kBin as its current folder;
    // regsvr joins the two before it loads or registers anything.
    ASSERT_EQ(regsvr({"ComTestServer.so"}, &out, kBin), 0) << out;
    EXPECT_EQ(plat::com::registeredServerPath(kServerClsid), kServer);
}

TEST_F(ComTest, RegsvrReportsFailures)
{
    // A module that everyone may write, which the runtime would refuse to load.
    const std::string open = plat::joinPath(m_root, "Open.so");
    auto bytes = plat::readFile(kServer);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(plat::writeFileAtomic(open, *bytes, 0755));
    // Mode 0757 adds the write bit for others. It is set by chmod because, unlike a creation mode,
    // that is not filtered by the process umask.
    ASSERT_EQ(::chmod(open.c_str(), 0757), 0);

    struct Row {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Codes 1 come from argument parsing, before the runtime starts. Row 1 is an option because it
    // is a slash and one letter; a longer word beginning with a slash is taken as a path. Rows 4
    // and 5 show that the refusal comes before either entry point is chosen by /u.
    const Row rows[] = {
        /* 0 */ {{}, 1, "usage"},
        /* 1 */ {{"/x", kServer}, 1, "unknown option"},
        /* 2 */ {{kBin + "/NoSuchModule.so"}, 3, "NoSuchModule.so"},
        /* 3 */ {{kServer, kServer}, 1, "one module"},
        /* 4 */ {{open}, 3, "is writable by everyone; refused"},   // the runtime's own message
        /* 5 */ {{"/u", open}, 3, "is writable by everyone; refused"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        std::string out;
        EXPECT_EQ(regsvr(rows[i].args, &out), rows[i].code) << "row " << i << ": " << out;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << "row " << i << ": " << out;
    }
    EXPECT_FALSE(plat::com::registeredServerPath(kServerClsid));

    // A machine hive cut short refuses the registration; regsvr names the file the module's code
    // cannot.
    const std::string hive = plat::reg::hiveFilePath(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(plat::createDirectories(plat::parentPath(hive), 0755));
    ASSERT_TRUE(plat::writeFileAtomic(hive,
                                      "Windows Registry Editor Version 5.00\n;@sealed\n\n"
                                      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n\"v\"=dword:0000"));
    std::string out;
    EXPECT_EQ(regsvr({kServer}, &out), 5) << out;
    EXPECT_NE(out.find("regsvr: the hive file " + hive + " is damaged (line 5"), std::string::npos) << out;
}

TEST_F(ComTest, CallsByNameAndByIdWithEveryArgumentKind)
{
    registerServer();
    ComPtr<IDispatch> d = createServer();
    ASSERT_TRUE(d);

    const char16_t zeros[] = {u'a', 0, u'b', 0};
    // Four characters including the two zeros, so row 5 returns 4 only if the length travels with
    // the string. The rows hold this pointer and use it for both calls, so it is freed after the
    // loop.
    BSTR withZeros = SysAllocStringLen(zeros, 4);
    struct Row {
        const char16_t* name;
        DISPID id;
        std::vector<CallArg> args;
        const char* result;
    };
    const std::vector<Row> rows = {
        /* 0 */ {u"Add", 1, {2, 3}, "VT_I4 5"},
        /* 1 */ {u"add", 1, {CallArg(std::u16string_view(u"40")), 2}, "VT_I4 42"},   // text coerced to long
        /* 2 */ {u"Twice", 4, {21}, "VT_I4 42"},
        /* 3 */ {u"Concat", 5, {u"abc", u"d\u00e9f"}, "VT_BSTR \"abcd\u00e9f\""},
        /* 4 */ {u"Concat", 5, {7, u"x"}, "VT_BSTR \"7x\""},   // long coerced to text
        /* 5 */ {u"WideLength", 6, {CallArg::bstr(withZeros)}, "VT_I4 4"},
        /* 6 */ {u"Reset", 3, {}, "VT_EMPTY"},
        /* 7 */ {u"CallBack", 8, {static_cast<IDispatch*>(nullptr), 1}, "VT_I4 -1"},
        /* 8 */ {u"FirstChar", 11, {u"A"}, "VT_I4 65"},
        /* 9 */ {u"FirstChar", 11, {CallArg::bstr(nullptr)}, "VT_I4 0"},   // a null BSTR is ""
        /*10 */ {u"WideLength", 6, {CallArg::bstr(nullptr)}, "VT_I4 0"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each row runs twice on the same object, once by name and once by id, so a row must give
        // the same result on a repeated call.
        Variant byName, byId;
        ASSERT_EQ(plat::com::invokeByName(d.get(), rows[i].name, rows[i].args, &byName), S_OK) << "row " << i;
        EXPECT_EQ(plat::com::describeVariant(byName), rows[i].result) << "row " << i;
        ASSERT_EQ(plat::com::invoke(d.get(), rows[i].id, rows[i].args, &byId), S_OK) << "row " << i;
        EXPECT_EQ(plat::com::describeVariant(byId), rows[i].result) << "row " << i;
    }
    SysFreeString(withZeros);
    // A string result nobody asked for is freed by the callee's side.
    EXPECT_EQ(plat::com::invokeByName(d.get(), u"Concat", {u"a", u"b"}, nullptr), S_OK);

    // The object keeps its state between calls (row 6 reset it).
    Variant total;
    ASSERT_EQ(plat::com::invokeByName(d.get(), u"Add", {1, 2}, &total), S_OK);
    ASSERT_EQ(plat::com::invokeByName(d.get(), u"Total", {}, &total), S_OK);
    // Row 6 comes after the rows that call Add, so the total here is just 1 + 2. A new row that
    // calls Add belongs above row 6.
    EXPECT_EQ(total.lVal, 3);
}

TEST_F(ComTest, ByReferenceValuesComeBack)
{
    registerServer();
    ComPtr<IDispatch> d = createServer();
    ASSERT_TRUE(d);

    LONG number = 21;
    BSTR text = plat::com::allocBstr(u"in");
    Variant r;
    // Exchange returns the old number, writes back its double (21 becomes 42) and puts brackets
    // round the text. The callee may replace the BSTR, so text is read and later freed through the
    // variable, not through a saved pointer.
    ASSERT_EQ(plat::com::invokeByName(d.get(), u"Exchange", {&number, &text}, &r), S_OK);
    EXPECT_EQ(r.lVal, 21);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(plat::com::bstrToUtf8(text), "[in]");

    // The same through a by-reference VARIANT, as script-style callers pass arguments.
    Variant inner(std::u16string_view(u"v"));
    Variant n = 5;
    VARIANT args[2];
    // DISPPARAMS holds arguments last to first, so args[1] is the first parameter, the number, and
    // args[0] the second, the text. The raw array owns nothing; n and inner keep ownership and
    // receive the results.
    args[1].vt = VT_BYREF | VT_VARIANT;
    args[1].pvarVal = &n;
    args[0].vt = VT_BYREF | VT_VARIANT;
    args[0].pvarVal = &inner;
    DISPPARAMS params{args, nullptr, 2, 0};
    // r still holds a VT_I4 from the call before, which owns nothing, so writing over it directly
    // loses no string or reference.
    ASSERT_EQ(d->Invoke(7, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &r, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(n.lVal, 10);
    EXPECT_EQ(inner.asUtf8(), "[v]");
    SysFreeString(text);

    // The server calls back into an object of ours, which writes a reply by reference.
    auto* sink = new Sink;
    ASSERT_EQ(plat::com::invokeByName(d.get(), u"CallBack", {sink->dispatch(), 7}, &r), S_OK);
    EXPECT_EQ(sink->seen(), 7);
    EXPECT_EQ(r.lVal, 1007);
    // The test's own reference is dropped last, because seen() reads the object after the server
    // has finished with it.
    sink->Release();
}

TEST_F(ComTest, DispatchErrors)
{
    registerServer();
    ComPtr<IDispatch> d = createServer();
    ASSERT_TRUE(d);

    DISPID ids[2] = {0, 0};
    std::u16string unknown = u"NoSuchMethod", add = u"ADD", argName = u"a";
    LPOLESTR one[] = {unknown.data()};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, one, 1, LOCALE_SYSTEM_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    // The first name is the member and the rest are its parameter names. The call fails because
    // parameter names are not known, yet the member's id is still filled in, without regard to
    // case.
    LPOLESTR two[] = {add.data(), argName.data()};
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, two, 2, LOCALE_SYSTEM_DEFAULT, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(d->GetIDsOfNames(IID_IDispatch, one, 1, LOCALE_SYSTEM_DEFAULT, ids), DISP_E_UNKNOWNINTERFACE);

    struct Row {
        DISPID id;
        std::vector<CallArg> args;
        WORD flags;
        HRESULT hr;
        UINT argErr;
    };
    // argErr follows the order in which the arguments are written here, not the reversed order of
    // DISPPARAMS: a bad second argument gives 1 (row 3), a bad first gives 0 (row 4). A method
    // also answers to DISPATCH_PROPERTYGET but not to DISPATCH_PROPERTYPUT (rows 7 and 8).
    const std::vector<Row> rows = {
        /* 0 */ {99, {}, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 0},
        /* 1 */ {1, {1}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 0},
        /* 2 */ {1, {1, 2, 3}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 0},
        /* 3 */ {1, {1, u"not a number"}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 1},
        /* 4 */ {1, {u"x", 2}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},
        /* 5 */ {7, {5, u"by value"}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},   // needs long*
        /* 6 */ {8, {5, 5}, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},             // needs IDispatch*
        /* 7 */ {1, {1, 2}, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND, 0},
        /* 8 */ {1, {1, 2}, DISPATCH_PROPERTYGET, S_OK, 0},
        /* 9 */ {1, {1, 2, 3, u"four"}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 0},   // the most on the stack
        /* 10 */ {1, {1, 2, 3, u"four", 5}, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 0},   // copies on the heap
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        Variant r;
        // Starts at a value no row expects, so a mismatch that fails to report its argument is
        // noticed.
        UINT argErr = 99;
        HRESULT hr = plat::com::invoke(d.get(), rows[i].id, rows[i].args, &r, rows[i].flags, &argErr);
        EXPECT_EQ(hr, rows[i].hr) << "row " << i << ": " << plat::com::describeHresult(hr);
        if (hr == DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(argErr, rows[i].argErr) << "row " << i;
        }
    }

    // Named arguments are not offered; an exception in the method does not cross the boundary.
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    DISPID named = 0;
    DISPPARAMS withName{&arg, &named, 1, 1};
    EXPECT_EQ(d->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &withName, nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
    // Zeroed first, so the strings are null unless the call fills them. Once filled they belong to
    // the caller, hence the two frees below.
    EXCEPINFO info{};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(d->Invoke(10, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(plat::com::bstrToUtf8(info.bstrDescription), "deliberate failure");
    EXPECT_EQ(plat::com::bstrToUtf8(info.bstrSource), "Fail");
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
}

TEST_F(ComTest, ServerUnloadsWhenNothingHoldsIt)
{
    registerServer();
    ComPtr<IDispatch> a = createServer();
    ComPtr<IDispatch> b = createServer();
    ASSERT_TRUE(a && b);
    Variant count;
    ASSERT_EQ(plat::com::invokeByName(a.get(), u"ObjectCount", {}, &count), S_OK);
    EXPECT_EQ(count.lVal, 2);

    // Interfaces of one object share its count: QueryInterface for its own id, then for IUnknown.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(a.queryInterface(IID_IUnknown, unknown), S_OK);
    ComPtr<IUnknown> own;
    EXPECT_EQ(a.queryInterface(plat::com::guid("{6D2C1F41-2B7A-4E51-9C3D-0A1B2C3D4E5F}"), own), S_OK);
    ComPtr<IUnknown> none;
    EXPECT_EQ(a.queryInterface(IID_IClassFactory, none), E_NOINTERFACE);
    // The first object now lives only through unknown. Dropping that further down takes the object
    // count from 2 to 1, which b then reports.
    a.reset();
    own.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(plat::com::isServerLoaded(kServer));   // unknown and b still hold the module
    unknown.reset();
    ASSERT_EQ(plat::com::invokeByName(b.get(), u"ObjectCount", {}, &count), S_OK);
    EXPECT_EQ(count.lVal, 1);

    // A class factory locked by LockServer holds the module after every object is gone.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(
        CoGetClassObject(kServerClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
        S_OK);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory.reset();
    b.reset();
    CoFreeUnusedLibraries();
    EXPECT_TRUE(plat::com::isServerLoaded(kServer));
    EXPECT_TRUE(moduleMapped(kServer));

    // The pointer that took the lock is gone, so a new one is fetched to undo it; the lock belongs
    // to the server, not to one factory pointer. This pointer must be released too before the
    // module can unload.
    ASSERT_EQ(
        CoGetClassObject(kServerClsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
        S_OK);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    factory.reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::com::isServerLoaded(kServer));
    // The loader has unmapped it too (a module with unique-binding symbols would stay mapped).
    EXPECT_FALSE(moduleMapped(kServer));

    // And it comes back on the next creation.
    ComPtr<IDispatch> c = createServer();
    EXPECT_TRUE(c);
    EXPECT_TRUE(plat::com::isServerLoaded(kServer));
}

TEST_F(ComTest, CreationFailures)
{
    registerServer();
    CLSID unknownClass = plat::com::guid("{11111111-2222-3333-4444-555555555555}");
    ComPtr<IUnknown> p;
    EXPECT_EQ(CoCreateInstance(unknownClass, nullptr, CLSCTX_ALL, IID_IUnknown, p.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_NE(plat::com::lastCreateError().find("not registered"), std::string::npos);
    // The class is registered only as an in-process server, so asking for a local server alone
    // finds nothing, although the class id is known.
    EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, p.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_ALL, IID_IClassFactory, p.putVoid()),
              E_NOINTERFACE);
    // Aggregation is tried with a real outer object, so the refusal is about aggregation itself
    // and not about a bad pointer.
    ComPtr<IUnknown> outer = [&] {
        ComPtr<IUnknown> o;
        CoCreateInstance(kServerClsid, nullptr, CLSCTX_ALL, IID_IUnknown, o.putVoid());
        return o;
    }();
    ASSERT_TRUE(outer);
    EXPECT_EQ(CoCreateInstance(kServerClsid, outer.get(), CLSCTX_ALL, IID_IUnknown, p.putVoid()),
              CLASS_E_NOAGGREGATION);

    // A thread that has not initialised the runtime cannot create.
    HRESULT other = S_OK;
    // Initialisation counts per thread, so the one made in SetUp does not help here. Joining at
    // once means other is written before it is read.
    std::thread([&] {
        other = CoCreateInstance(kServerClsid, nullptr, CLSCTX_ALL, IID_IUnknown, p.putVoid());
    }).join();
    EXPECT_EQ(other, CO_E_NOTINITIALIZED);

    // A registration that names the module by a relative path is refused, not searched for.
    constexpr CLSID relative = plat::com::guid("{22222222-2222-3333-4444-555555555555}");
    plat::com::InprocServerEntry e;
    e.clsid = relative;
    e.modulePath = "ComTestServer.so";
    // The registration function already rejects the relative path, so the key is written by hand
    // below to reach the separate check made at creation.
    EXPECT_EQ(plat::com::registerInprocServer(e), E_INVALIDARG);
    std::u16string key = u"CLSID\\" + plat::com::guidToString(relative) + u"\\InprocServer32";
    const std::u16string value = u"ComTestServer.so";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // A null value name sets the key's default value. The size is in bytes and includes the
    // terminator: 16 characters plus 1, times 2, is 34.
    ASSERT_EQ(RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * 2)),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(CoCreateInstance(relative, nullptr, CLSCTX_ALL, IID_IUnknown, p.putVoid()), CO_E_DLLNOTFOUND);
    EXPECT_NE(plat::com::lastCreateError().find("not absolute"), std::string::npos);

    // Nor is a module that everyone may write.
    const std::string copy = plat::joinPath(m_root, "Copy.so");
    auto bytes = plat::readFile(kServer);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(plat::writeFileAtomic(copy, *bytes, 0755));
    ASSERT_EQ(::chmod(copy.c_str(), 0757), 0);
    e.modulePath = copy;
    e.clsid = kServerClsid;
    // Registering does not look at the file's mode, so this succeeds; the refusal comes when the
    // module is to be loaded.
    ASSERT_EQ(plat::com::registerInprocServer(e), S_OK);
    EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_ALL, IID_IUnknown, p.putVoid()),
              CO_E_DLLNOTFOUND);
    EXPECT_NE(plat::com::lastCreateError().find("writable by everyone"), std::string::npos);
    // Only the mode changes, not the registration, and creation then works. So the mode was the
    // reason for the refusal, and an earlier refusal is not remembered.
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    EXPECT_EQ(CoCreateInstance(kServerClsid, nullptr, CLSCTX_ALL, IID_IUnknown, p.putVoid()), S_OK);
    EXPECT_TRUE(plat::com::isServerLoaded(copy));
}

// Uses no fixture, because the one above would already have initialised this thread. Both S_OK and
// S_FALSE add to the count and need a CoUninitialize each; the refused change of mode adds none.
// The last S_OK shows that two calls brought the count to zero, after which another mode can be
// chosen.
TEST(ComRuntime, InitialisationCounts)
{
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}
