// The adapter as a control object reaches it: UnicodeBridge.so registered with regsvr and created
// by its ProgID through the runtime, connected to the scripted printer service object, whose
// record of calls shows what the adapter forwarded.
#include "unicodebridge/CUnicodeBridgeCtl.h"
#include "unicodebridge/tests/ScriptedPrinter.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/Registration.h"
#include "platform/com/Runtime.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace plat::opos;
using plat::com::CallArg;
using unicodebridge::testing::PrinterScript;
using unicodebridge::testing::ScriptedCall;

namespace {

const std::string kBin = POS_BIN_DIR;
const std::string kAdapter = kBin + "/UnicodeBridge.so";
const std::string kScripted = kBin + "/tests/BridgeScriptedSO.so";
// Ends in a backslash because the device name is appended directly: kDevices + "C47IIU" is the
// full key path.
constexpr char16_t kDevices[] = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\";

// "41 42" for the bytes a nibble string carries; "=text" for a string that is no nibble form.
std::string bytesOf(const std::u16string& s)
{
    // A nibble string holds two characters per byte, so an odd length is plain text. An empty
    // string passes both checks and comes back as "", without the equals sign.
    if (s.size() % 2 != 0) return "=" + plat::toUtf8(s);
    std::string out;
    for (size_t i = 0; i < s.size(); i += 2) {
        const char16_t hi = s[i], lo = s[i + 1];
        // Nibble characters run from 0x30 to 0x3F, that is "0" to "9" and then ":" to "?". Plain
        // text of even length made up of just these characters would be read as bytes, so the
        // expected texts in the cases below must avoid that shape.
        if (hi < 0x30 || hi > 0x3F || lo < 0x30 || lo > 0x3F) return "=" + plat::toUtf8(s);
        char hex[4];
        // Each character carries four bits: "1;" is 0x31 0x3B, which gives (1 << 4) | 0xB and
        // prints as 1B.
        std::snprintf(hex, sizeof hex, "%02X", ((hi - 0x30) << 4) | (lo - 0x30));
        out += (out.empty() ? "" : " ") + std::string(hex);
    }
    return out;
}

// Fixture that puts the real adapter in front of a printer object the test controls. SetUp
// registers both modules, fetches the shared script and writes a default device. A test then
// changes the script or the device key, calls open(), drives the adapter through call() and reads
// back what arrived through callsOf().
class Adapter : public plat::testing::MachineRootTest {
public:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        for (const std::string& module : {kAdapter, kScripted}) {
            std::string out;
            const auto rc = plat::runProcess(kBin + "/regsvr", {module}, 20000, &out);
            // The comparison with an engaged optional fails both when regsvr gives no exit code
            // and when it gives a nonzero one.
            ASSERT_EQ(rc, std::optional<DWORD>(0)) << out;
        }
        // This reset does not lose what the regsvr processes registered: create() looks up the
        // adapter's ProgID from those entries afterwards.
        plat::resetRegistry();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // The test and the connected object have to work on one PrinterScript, so the test loads
        // the scripted module itself and gets the pointer from the accessor that module exports.
        scriptModule = plat::loadModule(kScripted);
        ASSERT_TRUE(scriptModule) << plat::lastModuleError();
        auto access = plat::symbol<unicodebridge::testing::ScriptAccess>(scriptModule, "bridgeTestScript");
        ASSERT_TRUE(access);
        script = access();
        *script = PrinterScript{};
        // The default device that tests start from. Its ModelName gives the adapter a model to
        // choose a conversion table by, so an ordinary open succeeds.
        device(u"C47IIU");
        setString(u"ModelName", u"QV-C47II");
    }
    void TearDown() override
    {
        // Order matters: the adapter may still hold the connected object, whose code is in
        // scriptModule, so it is released before COM shuts down and before that module is
        // unloaded. GoogleTest runs TearDown even after a fatal failure in SetUp, hence the null
        // checks.
        if (adapter) adapter->Release();
        CoUninitialize();
        if (scriptModule) FreeLibrary(scriptModule);
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }

    // A logical device in front of the scripted object; more values through setString() and setDword().
    void device(const std::u16string& name, const std::u16string& connected = u"BridgeTest.Printer.1")
    {
        // setString(), setDword() and open() use this name, so calling device() also switches
        // which key later calls write to and open.
        deviceName = name;
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // with its next statement.
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + name, u"", u"SOTALVO.POSPrinterU.140"), 0);
        // An empty connected leaves the value unwritten but does not delete one already there. A
        // test that needs it absent has to use a name not written before, as "NoSo" does.
        if (!connected.empty()) {
            ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + name, u"ConnectedSOName", connected), 0);
        }
    }
    void setString(const std::u16string& value, const std::u16string& text)
    {
        ASSERT_EQ(plat::regSetString(HKEY_LOCAL_MACHINE, kDevices + deviceName, value, text), 0);
    }
    void setDword(const std::u16string& value, DWORD v)
    {
        ASSERT_EQ(plat::regSetDword(HKEY_LOCAL_MACHINE, kDevices + deviceName, value, v), 0);
    }
    void create(const std::u16string& progId = u"SOTALVO.POSPrinterU.140")
    {
        // The old adapter goes first, so what follows starts with an object that has nothing open.
        // The pointer is cleared before the new creation, so a failure there leaves null and
        // TearDown does not release the old object a second time.
        if (adapter) adapter->Release();
        adapter = nullptr;
        CLSID clsid{};
        ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid)));
        ASSERT_TRUE(SUCCEEDED(
            CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&adapter))))
            << plat::com::lastCreateError();
    }
    // Calls the adapter by name, as a control object would. A reply that is not a VT_I4, including
    // the untouched result of a failed invoke, becomes -9999, a value no expectation here accepts
    // as success.
    LONG call(const std::u16string& name, std::initializer_list<CallArg> args)
    {
        plat::com::Variant r;
        EXPECT_TRUE(SUCCEEDED(plat::com::invokeByName(adapter, name, args, &r))) << plat::toUtf8(name);
        return r.vt == VT_I4 ? r.lVal : -9999;
    }
    // Creates an adapter if there is none and otherwise opens on the existing one, so a test can
    // open again after a failure. Tests that need a fresh object call create() first.
    LONG open(const std::u16string& deviceClass = u"POSPrinter")
    {
        if (!adapter) create();
        return call(u"OpenService", {std::u16string_view(deviceClass), std::u16string_view(deviceName),
                                     static_cast<IDispatch*>(nullptr)});
    }
    // Returns copies in the order the calls arrived, so a result stays usable after the test
    // clears or replaces the script.
    std::vector<ScriptedCall> callsOf(const std::u16string& name) const
    {
        std::vector<ScriptedCall> out;
        for (const ScriptedCall& c : script->calls)
            if (c.name == name) out.push_back(c);
        return out;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const ScriptedCall& c : script->calls) out.push_back(plat::toUtf8(c.name));
        return out;
    }

    HMODULE scriptModule = nullptr;
    // Points into scriptModule and is not owned here; it must not be used once that module is
    // unloaded.
    PrinterScript* script = nullptr;
    // Holds one reference, released by create() before it makes a new object, or by TearDown.
    IDispatch* adapter = nullptr;
    std::u16string deviceName;
};

TEST_F(Adapter, OpensTheConnectedObjectAsAPosPrinter)
{
    // The older names stand in for the three that have them.
    script->missing = {u"ClaimDevice", u"CloseService", u"ReleaseDevice"};
    // The class name the caller passes is not forwarded: the connected object is asked for
    // POSPrinter whatever was given. The null dispatch pointer appears in the record as the text
    // "null".
    ASSERT_EQ(open(u"SomethingElse"), 0);
    auto opened = callsOf(u"OpenService");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args, (std::vector<std::u16string>{u"POSPrinter", u"C47IIU", u"null"}));
    // Both claims arrive as Claim, the first because ClaimDevice is missing on the connected
    // object and the second because the caller used the old name. The second entry therefore
    // carries 500.
    EXPECT_EQ(call(u"ClaimDevice", {1000}), 0);
    EXPECT_EQ(call(u"Claim", {500}), 0);
    auto claims = callsOf(u"Claim");
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1].args, std::vector<std::u16string>{u"500"});
    EXPECT_EQ(call(u"Release", {}), 0);
    EXPECT_EQ(callsOf(u"Release").size(), 1u);
    EXPECT_EQ(call(u"CloseService", {}), 0);
    EXPECT_EQ(callsOf(u"Close").size(), 1u);
    // Closed, nothing is connected any more.
    EXPECT_EQ(call(u"CutPaper", {90}), OPOS_E_CLOSED);
}

TEST_F(Adapter, AnUnresolvedNameIsRefusedNotSentToAnotherMethod)
{
    // Ids count from 0 here: id 0 is COFreezeEvents, which must not receive TransactionPrint.
    script->missing = {u"TransactionPrint"};
    // The open succeeds although TransactionPrint is missing, unlike a missing CutPaper, which
    // refuses the open in the next test.
    ASSERT_EQ(open(), 0);
    // Drops the calls made during the open, so the checks below see just what the later calls
    // cause.
    script->calls.clear();
    EXPECT_EQ(call(u"TransactionPrint", {2, 11}), OPOS_E_ILLEGAL);
    // ValidateData is not listed as missing, yet it is refused too: names resolve in table order,
    // and the rows after the first missing one stay unresolved.
    EXPECT_EQ(call(u"ValidateData", {2, u"x"}), OPOS_E_ILLEGAL);
    EXPECT_TRUE(callsOf(u"COFreezeEvents").empty());
    // The refusals also show in ResultCode, so an application that reads the property after the
    // call sees the same error.
    EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCode}), OPOS_E_ILLEGAL);
    // Rows before it stay resolved.
    EXPECT_EQ(call(u"CutPaper", {90}), 0);
    ASSERT_EQ(callsOf(u"CutPaper").size(), 1u);
    // A failed Invoke is a failure, not a success.
    script->failing = {u"CutPaper"};
    EXPECT_EQ(call(u"CutPaper", {90}), OPOS_E_FAILURE);
    EXPECT_EQ(call(u"CheckTALVOUnicodeFunction", {}), 1);
}

TEST_F(Adapter, FailedOpensAnswerTheirOwnOpenResult)
{
    // One way for an open to fail. The open returns result, and GetOpenResult must then give
    // openResult. The 211-character name is really written to the registry, so it is refused for
    // its length and not because the key is absent.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool nullName;
        LONG result;
        LONG openResult;
    } cases[] = {
        {"null name", [] {}, true, OPOS_E_NOSERVICE, OPOS_OR_FAILEDOPEN},
        {"no key", [&] { deviceName = u"Absent"; }, false, OPOS_E_NOEXIST, OPOS_OR_REGBADNAME},
        {"long name", [&] { device(std::u16string(211, u'N')); }, false, OPOS_E_NOEXIST, OPOS_OR_REGBADNAME},
        {"no ConnectedSOName", [&] { device(u"NoSo", u""); }, false, OPOS_E_NOSERVICE, OPOS_OR_REGPROGID},
        {"unknown ProgID", [&] { device(u"Unknown", u"No.Such.1"); }, false, OPOS_E_NOSERVICE, OPOS_OR_REGPROGID},
        {"module missing",
         [&] {
             // The ProgID resolves here but the module it names does not exist, so the failure
             // comes at creation. That separates OPOS_OR_CREATE from the OPOS_OR_REGPROGID of an
             // unknown ProgID.
             plat::com::InprocServerEntry e;
             e.clsid = plat::com::guid("{5D7C2E91-8B14-4A3F-9E06-C1B2A3D4E5F6}");
             e.progId = u"BridgeTest.Gone.1";
             e.modulePath = at("gone/Gone.so");
             ASSERT_EQ(plat::com::registerInprocServer(e), S_OK);
             device(u"Gone", u"BridgeTest.Gone.1");
         },
         false, OPOS_E_NOSERVICE, OPOS_OR_CREATE},
        {"required name missing", [&] { script->missing = {u"CutPaper"}; }, false, OPOS_E_NOSERVICE, OPOS_OR_BADIF},
        {"no CheckTALVOUnicodeFunction", [&] { script->missing = {u"CheckTALVOUnicodeFunction"}; }, false,
         OPOS_E_NOSERVICE, OPOS_OR_BADIF},
        {"no ModelName and a name of no model: no conversion table", [&] { device(u"Till1"); }, false,
         OPOS_E_NOSERVICE, OPOS_OR_CONFIG},
        {"connected open fails",
         [&] {
             // The connected object's own open fails here, and its error code must reach the
             // caller unchanged.
             script->openServiceResult = OPOS_E_NOHARDWARE;
             script->openResult = OPOS_OR_FAILEDOPEN;
         },
         false, OPOS_E_NOHARDWARE, OPOS_OR_FAILEDOPEN},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        *script = PrinterScript{};
        // Undoes the name change of the case before. The key still has the ModelName from SetUp,
        // so a case fails for the reason it arranged and not for want of a model.
        device(u"C47IIU");
        c.arrange();
        create();
        // The null name needs a call of its own, because open() passes deviceName, which can be
        // empty but never a null BSTR.
        const LONG r = c.nullName ? call(u"OpenService", {u"POSPrinter", CallArg::bstr(nullptr),
                                                          static_cast<IDispatch*>(nullptr)})
                                  : open();
        EXPECT_EQ(r, c.result);
        // Counted before the question, because the adapter may have asked the connected object
        // during the open itself.
        const size_t asked = callsOf(u"GetOpenResult").size();
        EXPECT_EQ(call(u"GetOpenResult", {}), c.openResult);
        // The adapter's own code, without asking the connected object.
        EXPECT_EQ(callsOf(u"GetOpenResult").size(), asked);
        // In these two cases OpenService had already reached the connected object, so exactly one
        // CloseService must follow, even where that open itself failed.
        if (c.result == OPOS_E_NOHARDWARE || c.openResult == OPOS_OR_CONFIG) {
            EXPECT_EQ(callsOf(u"CloseService").size(), 1u);
        }
        if (c.openResult == OPOS_OR_CONFIG) {
            EXPECT_NE(plat::failureReason().find("has no ModelName"), std::string::npos) << plat::failureReason();
        }
        // Nothing stays connected.
        EXPECT_EQ(call(u"CutPaper", {90}), OPOS_E_CLOSED);
    }
}

TEST_F(Adapter, WithoutItsTextConverterTheConnectedObjectIsClosedAgain)
{
    // The adapter alone in a folder of its own: TextConvLib cannot be loaded beside it.
    const std::string alone = at("alone/UnicodeBridge.so");
    std::filesystem::create_directories(at("alone"));
    // The copy is the same module under another path. Registering it below points the adapter's
    // ProgID at the copy, so create() loads the one without its neighbours.
    std::filesystem::copy_file(kAdapter, alone);
    std::string out;
    ASSERT_EQ(plat::runProcess(kBin + "/regsvr", {alone}, 20000, &out), std::optional<DWORD>(0)) << out;
    plat::resetRegistry();
    device(u"C47IIU");
    ASSERT_EQ(open(), OPOS_E_NOSERVICE);
    EXPECT_EQ(call(u"GetOpenResult", {}), OPOS_OR_CREATE);
    // The exact order shows when the converter is needed: after the connected object has opened
    // and asked for conversion. By then it is open, so the failed load has to be followed by
    // CloseService.
    EXPECT_EQ(names(), (std::vector<std::string>{"OpenService", "CheckTALVOUnicodeFunction", "CloseService"}));
    // A connected object that asks for no conversion needs no converter.
    *script = PrinterScript{};
    // An answer of 0 means the connected object wants no conversion. The same adapter then opens
    // despite its earlier failure, and the text arrives unchanged.
    script->unicodeAnswer = 0;
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(call(u"PrintNormal", {2, u"Caf\u00e9"}), 0);
    EXPECT_EQ(callsOf(u"PrintNormal").at(0).args.at(1), u"Caf\u00e9");
}

TEST_F(Adapter, KeepsTheApplicationsBinaryConversion)
{
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(call(u"PrintNormal", {2, u"\u00e9"}), 0);
    // The connected object reads nibbles now; the application still sees its own value.
    EXPECT_EQ(script->binaryConversion, 1);
    // Two values exist from here on: the connected object's, now 1 for nibble data, and the
    // application's, still 0. The property must answer with the second.
    EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_BinaryConversion}), 0);
    call(u"SetPropertyNumber", {PIDX_BinaryConversion, 2});
    EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_BinaryConversion}), 2);
    LONG data = 5;
    BSTR text = plat::com::allocBstr(u"ask");
    // DirectIO passes its last two arguments by reference. The connected object sees the
    // application's 2 during the call, although the print before had set it to 1.
    EXPECT_EQ(call(u"DirectIO", {5, &data, &text}), 0);
    EXPECT_EQ(callsOf(u"DirectIO").back().binaryConversion, 2);
    // The connected object's out-values are the caller's.
    EXPECT_EQ(data, 77);
    EXPECT_EQ(plat::com::bstrView(text), u"back");
    // By the COM rule for in/out strings the caller owns whatever string comes back, so the
    // replaced text is freed here and not the pointer first allocated.
    SysFreeString(text);
    // A refused value leaves the kept one.
    script->refuseBinaryConversion = true;
    call(u"SetPropertyNumber", {PIDX_BinaryConversion, 0});
    EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_BinaryConversion}), 2);
    // The methods carrying data get the application's value back before they go.
    script->refuseBinaryConversion = false;
    script->binaryConversion = 1;
    for (const char16_t* method : {u"PrintBarCode", u"ValidateData", u"PrintMemoryBitmap"}) {
        // Set again for each method, as if a converted print had just run. The previous round
        // leaves the object at 2, and without this line the next check would pass even if the
        // adapter did nothing.
        script->binaryConversion = 1;
        if (std::u16string(method) == u"PrintBarCode") call(method, {2, u"123", 101, 50, 2, -2, -11});
        if (std::u16string(method) == u"ValidateData") call(method, {2, u"x"});
        if (std::u16string(method) == u"PrintMemoryBitmap") call(method, {2, u"x", 1, -11, -2});
        EXPECT_EQ(callsOf(method).back().binaryConversion, 2) << plat::toUtf8(method);
    }
}

// One print through the adapter and what the connected object received.
struct Conversion {
    const char* what;
    std::function<void(Adapter&, PrinterScript&)> arrange;   // before the open
    const char16_t* method;
    std::vector<std::u16string> texts;
    // A leading equals sign marks text that went through unconverted; otherwise these are the
    // decoded bytes.
    std::vector<std::string> sent;   // bytesOf each data argument
    // How many DirectIO 10002 notices must arrive. They can be sent for a text whose conversion
    // then fails, so one or two notices beside unconverted text is a valid expectation.
    size_t notices;
    LONG binaryConversion;           // the connected object's during the call
    // Zero leaves the property alone; 1 and 2 stop the conversion and are what the connected
    // object must see during the print.
    LONG keep = 0;                   // the application's BinaryConversion, set after the open
};

class Conversions : public Adapter {};

TEST_F(Conversions, TurnTextIntoPrinterBytes)
{
    const std::u16string esc = u"\x1b";
    // The explicit length keeps the embedded NUL; built from the pointer alone, the string would
    // end after "a".
    const std::u16string nulText(u"a\0b", 3);
    // In the first case "Caf" gives 43 61 66. The é needs page 0, so 1B 74 00 selects it and 82
    // prints it. Before the select stands 1B 7C 33 65 6F 55, which is ESC |3eoU: the 3 counts the
    // raw bytes that follow. Preprocessing composes e with U+0301 into that same é, while
    // PrintTwoNormal skips this step and sends 65 3F, a question mark for the accent.
    const Conversion cases[] = {
        {"table, raw commands marked", {}, u"PrintNormal", {u"Caf\u00e9"},
         {"43 61 66 1B 7C 33 65 6F 55 1B 74 00 82"}, 1, 1},
        {"874 passes", [](Adapter&, PrinterScript& s) { s.characterSet = 874; }, u"PrintNormal", {u"\u00e9"},
         {"=\u00e9"}, 0, 0},
        {"936 as GB 18030", [](Adapter&, PrinterScript& s) { s.characterSet = 936; }, u"PrintNormal",
         {u"\u00c0\u00e9"}, {"81 30 86 38 A8 A6"}, 1, 1},
        {"950", [](Adapter&, PrinterScript& s) { s.characterSet = 950; }, u"PrintNormal", {u"\u4e2d"}, {"A4 A4"}, 1,
         1},
        {"kept 1", {}, u"PrintNormal", {u"\u00e9"}, {"=\u00e9"}, 0, 1, 1},
        {"kept 2", {}, u"PrintNormal", {u"\u00e9"}, {"=\u00e9"}, 0, 2, 2},
        {"no conversion asked", [](Adapter&, PrinterScript& s) { s.unicodeAnswer = 0; }, u"PrintNormal",
         {u"\u00e9"}, {"=\u00e9"}, 0, 0},
        {"NUL, table: the whole length", {}, u"PrintNormal", {nulText}, {"61 00 62"}, 1, 1},
        {"NUL, code page: up to it", [](Adapter&, PrinterScript& s) { s.characterSet = 932; }, u"PrintNormal",
         {nulText}, {"61"}, 1, 1},
        {"NUL, UTF-8: up to it", [](Adapter& a, PrinterScript&) { a.setDword(u"SupportUTF8", 1); },
         u"PrintNormal", {nulText}, {"61"}, 1, 1},
        {"embedded data between two segments", {}, u"PrintNormal", {u"AB" + esc + u"|3ExyzCD"},
         {"41 42 1B 7C 33 45 78 79 7A 43 44"}, 1, 1},
        {"embedded bytes up to FF, zeros too", {}, u"PrintNormal",
         {u"A" + esc + u"|*2E" + std::u16string(1, u'\0') + u"\u00ff"}, {"41 1B 7C 2A 32 45 00 FF"}, 1, 1},
        {"embedded character beyond FF", {}, u"PrintNormal", {u"A" + esc + u"|1E\u20ac"},
         {"=A\x1b|1E\u20ac"}, 1, 0},
        {"a leading sequence gives an empty first segment", {}, u"PrintNormal", {esc + u"|1Exy"}, {"=\x1b|1Exy"}, 1, 0},
        {"preprocessed", {}, u"PrintNormal", {u"Cafe\u0301 \u2026"},
         {"43 61 66 1B 7C 33 65 6F 55 1B 74 00 82 20 2E 2E 2E"}, 1, 1},
        {"immediate, preprocessed", {}, u"PrintImmediate", {u"\u201cA\u201d"}, {"22 41 22"}, 1, 1},
        {"logo escape under 932", [](Adapter&, PrinterScript& s) { s.characterSet = 932; }, u"SetLogo",
         {esc + u"|tL\u00e9"}, {"=\x1b|tL\u00e9"}, 0, 0},
        {"logo, table", {}, u"SetLogo", {u"\u00e9"}, {"1B 7C 33 65 6F 55 1B 74 00 82"}, 1, 1},
        {"logo escape, UTF-8 converts", [](Adapter& a, PrinterScript&) { a.setDword(u"SupportUTF8", 1); },
         u"SetLogo", {esc + u"|tL"}, {"1B 7C 74 4C"}, 1, 1},
        {"empty text", {}, u"PrintNormal", {u""}, {""}, 0, 0},
        {"two texts, no preprocessing", {}, u"PrintTwoNormal", {u"e\u0301", u"\u00e9"},
         {"65 3F", "1B 7C 33 65 6F 55 1B 74 00 82"}, 2, 1},
        {"two texts, one fails: neither converted", {}, u"PrintTwoNormal", {esc + u"|1Ex", u"\u00e9"},
         {"=\x1b|1Ex", "=\u00e9"}, 2, 0},
        {"two texts UTF-8, one empty", [](Adapter& a, PrinterScript&) { a.setDword(u"SupportUTF8", 1); },
         u"PrintTwoNormal", {u"", u"\u00e9"}, {"", "=\u00e9"}, 0, 0},
        {"two texts UTF-8", [](Adapter& a, PrinterScript&) { a.setDword(u"SupportUTF8", 1); }, u"PrintTwoNormal",
         {u"a", u"\u00e9"}, {"61", "C3 A9"}, 2, 1},
        {"MltFont turns UTF-8 on",
         [](Adapter& a, PrinterScript&) {
             // Moves to a new key whose name contains MltFont. SupportUTF8 is written as 0 there,
             // so the UTF-8 bytes C3 A9 can come just from the name.
             a.device(u"QV-C47II MltFont");
             a.setDword(u"SupportUTF8", 0);
         },
         u"PrintNormal", {u"\u00e9"}, {"C3 A9"}, 1, 1},
        {"OptionTlvUCCvtName and the list choose the table",
         [](Adapter& a, PrinterScript& s) {
             // ABC is no known model, so the table name rests on this value plus a suffix from the
             // list. With 437,950 the suffix is _tc, and U+4E2D becomes A4 A4.
             a.setString(u"OptionTlvUCCvtName", u"ABC");
             s.characterSetList = u"437,950";
         },
         u"PrintNormal", {u"\u4e2d"}, {"A4 A4"}, 1, 1},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.what);
        *script = PrinterScript{};
        // device() does not remove values, so a SupportUTF8 or OptionTlvUCCvtName left by one case
        // would change the next. The whole tree goes and the default device is written anew.
        plat::regDeleteTree(HKEY_LOCAL_MACHINE, kDevices);
        device(u"C47IIU");
        setString(u"ModelName", u"QV-C47II");
        // Cases with {} hold an empty std::function, and calling one would throw.
        if (c.arrange) c.arrange(*this, *script);
        create();
        ASSERT_EQ(open(), 0);
        // Set after the open, as an application would do it, and before the record is cleared, so
        // this call does not count towards the print.
        if (c.keep) call(u"SetPropertyNumber", {PIDX_BinaryConversion, c.keep});
        script->calls.clear();
        LONG r = -1;
        if (c.texts.size() == 1)
            r = call(c.method, {2, std::u16string_view(c.texts[0])});
        else
            r = call(c.method, {3, std::u16string_view(c.texts[0]), std::u16string_view(c.texts[1])});
        EXPECT_EQ(r, 0);
        const auto printed = callsOf(c.method);
        ASSERT_EQ(printed.size(), 1u);
        std::vector<std::string> sent;
        // Starts at 1 because argument 0 is the number passed ahead of the texts.
        for (size_t i = 1; i < printed[0].args.size(); ++i) sent.push_back(bytesOf(printed[0].args[i]));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(printed[0].binaryConversion, c.binaryConversion);
        // The notices: DirectIO 10002 with the method's number and the application's text.
        const auto directIO = callsOf(u"DirectIO");
        std::vector<ScriptedCall> notices;
        // Picks the notices out by their command number, so DirectIO calls with another number
        // would not disturb the count.
        for (const auto& d : directIO)
            if (d.args.at(0) == u"10002") notices.push_back(d);
        ASSERT_EQ(notices.size(), c.notices);
        const std::u16string number = std::u16string(c.method) == u"PrintNormal"      ? u"&1"
                                      : std::u16string(c.method) == u"PrintTwoNormal" ? u"&2"
                                      : std::u16string(c.method) == u"PrintImmediate" ? u"&3"
                                                                                       : u"&4";
        for (size_t i = 0; i < notices.size(); ++i) {
            EXPECT_EQ(notices[i].args.at(1), number);
            // Notices come in the order of the texts and carry the text as the application gave
            // it, before any preprocessing.
            EXPECT_EQ(notices[i].args.at(2), u"&" + c.texts[i]);
        }
        // The application's value again after the print.
        EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_BinaryConversion}), c.keep);
        call(u"CloseService", {});
    }
}

TEST_F(Conversions, WithoutATableNothingPrints)
{
    // A table name the converter cannot open (not a plain file name): nothing prints.
    device(u"Other");
    // This value gets the open past the missing ModelName, so the failure moves to the first
    // print, where the table itself cannot be opened.
    setString(u"OptionTlvUCCvtName", u"no/such");
    ASSERT_EQ(open(), 0);
    script->calls.clear();
    EXPECT_EQ(call(u"PrintNormal", {2, u"\u00e9"}), OPOS_E_ILLEGAL);
    // The text must not reach the connected object unconverted when its table is unavailable.
    EXPECT_TRUE(callsOf(u"PrintNormal").empty());
    EXPECT_EQ(call(u"GetPropertyNumber", {PIDX_ResultCode}), OPOS_E_ILLEGAL);
}

// These are free functions of the adapter called directly, so no registry, COM or fixture is
// needed.
TEST(ConversionSteps, TableNamesAndRawCommands)
{
    // The suffix depends on model and list together. QV-C46V gets _sa with 874 in its list and
    // _ank without it, while QV-C53II gets _sa from 437,858 alone. QV-V13II must not be taken for
    // QV-V13, whose suffix differs, and "QV-Y8111III x" loses what follows the model name.
    struct Name {
        const char* device;
        const char* list;
        const char* name;
    } names[] = {
        {"QV-V13", "437,932", "QV-V13_2_jpn.txt"},   {"QV-V13II", "437,932", "QV-V13II_jpn.txt"},
        {"QV-C53II", "437,858", "QV-C53II_sa.txt"},  {"QV-C46V", "437,858,874", "QV-C46V_sa.txt"},
        {"QV-C46V", "437,858", "QV-C46V_ank.txt"},   {"QV-Y8111III x", "936", "QV-Y8111III_sc.txt"},
        {"QV-C47II", "120,121,126,130,131,437,997", "QV-C47II_sa.txt"},
    };
    for (const Name& n : names) {
        const std::string base = unicodebridge::modelBaseName(n.device);
        EXPECT_EQ(base + unicodebridge::tableSuffix(base, n.list), n.name) << n.device;
    }
    // An empty base means no known model; it is why a device named Till1 without a ModelName is
    // refused at open.
    EXPECT_EQ(unicodebridge::modelBaseName("Other"), "");
    EXPECT_EQ(unicodebridge::tableSuffix("ABC", "437,950"), "_tc.txt");

    // ESC t and ESC R take one parameter byte, so three raw bytes get the ESC |3eoU mark in front.
    // The last two strings stay as they are: one ends before its parameter, the other holds ESC @
    // and a lone ESC at the very end, past which nothing may be read.
    struct Raw {
        std::string in, out;
    } raws[] = {
        {"\x1bt\x10", "\x1b|3eoU\x1bt\x10"},
        {"a\x1bR\x03\x1bt\x01", "a\x1b|3eoU\x1bR\x03\x1b|3eoU\x1bt\x01"},
        {"a\x1bt", "a\x1bt"},
        {"\x1b@\x1b", "\x1b@\x1b"},
    };
    for (Raw& r : raws) {
        unicodebridge::markRawCommands(r.in);
        EXPECT_EQ(r.in, r.out);
    }
    // The escape counts anywhere in the text, not just at its start, and the letter case matters:
    // |bL is a logo escape and |tl is not.
    EXPECT_TRUE(unicodebridge::hasLogoEscape(u"x\x1b|bL"));
    EXPECT_FALSE(unicodebridge::hasLogoEscape(u"x\x1b|tl"));
}

}   // namespace
