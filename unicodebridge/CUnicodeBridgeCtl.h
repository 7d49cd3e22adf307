// The Unicode adapter: an OPOS POSPrinter service object in front of a printer service object of
// the suite. OpenService creates the object the logical device's ConnectedSOName names, resolves
// its methods by name, and from then on every method is forwarded through IDispatch::Invoke by
// the resolved ids; PrintNormal, PrintTwoNormal, PrintImmediate and SetLogo turn the text into
// printer bytes first (TextConversion.cpp), handed over in nibble form.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Automation.h"
#include "platform/com/DispatchCall.h"

#include "outside/CharPrepLib/CharPrepLib.h"
#include "outside/TextConvLib/TextConvLib.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace unicodebridge {

// The rows of the name table, in the order the connected object's ids are resolved.
enum Name : int {
    kCOFreezeEvents,
    kGetPropertyNumber,
    kSetPropertyNumber,
    kGetPropertyString,
    kSetPropertyString,
    kOpenService,
    kCheckHealth,
    kClaimDevice,
    kClearOutput,
    kCloseService,
    kDirectIO,
    kReleaseDevice,
    kBeginInsertion,
    kBeginRemoval,
    kCutPaper,
    kEndInsertion,
    kEndRemoval,
    kPrintBarCode,
    kPrintBitmap,
    kPrintImmediate,
    kPrintNormal,
    kPrintTwoNormal,
    kRotatePrint,
    kSetBitmap,
    kSetLogo,
    kClose,
    kClaim,
    kRelease,
    kTransactionPrint,
    kValidateData,
    kChangePrintSide,
    kMarkFeed,
    kGetOpenResult,
    kResetStatistics,
    kRetrieveStatistics,
    kUpdateStatistics,
    kCompareFirmwareVersion,
    kUpdateFirmware,
    kClearPrintArea,
    kPageModePrint,
    kPrintMemoryBitmap,
    kDrawRuledLine,
    kNameCount
};
inline constexpr int kRequiredNames = 28;
extern const char16_t* const kNameTable[kNameCount];

// The printer models whose names choose a conversion table, longer names before the shorter ones
// they begin with.
extern const char* const kModelTable[25];

// A conversion table's name, the raw-command marking, the embedded-data split and the nibble
// forms: the pure steps of the text conversion.
struct EmbeddedSplit {
    std::u16string text;       // before the sequence
    std::u16string sequence;   // the sequence itself, or empty
};
EmbeddedSplit splitAtEmbeddedData(std::u16string& remaining);
void markRawCommands(std::string& bytes);
std::u16string toNibbles(const std::string& bytes);
bool hasLogoEscape(std::u16string_view text);
// The suffix SelectConvTable appends for a base name and the connected object's character sets.
std::string tableSuffix(const std::string& baseName, const std::string& characterSetList);
// The base name the model table gives a device name ("" when none), "_2" added for "QV-V13".
std::string modelBaseName(const std::string& deviceName);
// The conversion table's base name for a logical device: its key's OptionTlvUCCvtName, else its
// ModelName, else the model its name begins with; "" when none of them gives one.
std::string tableBaseName(const std::u16string& deviceName);

class CUnicodeBridgeCtl : public plat::com::DispatchObject {
public:
    CUnicodeBridgeCtl();
    ~CUnicodeBridgeCtl() override;

    // The 43 dispatch methods, ids 1 to 43 by position.
    LONG OpenService(BSTR deviceClass, BSTR deviceName, IDispatch* control);
    LONG Close();
    LONG Claim(LONG timeout);
    LONG OposRelease();
    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG* data, BSTR* text);
    LONG GetPropertyNumber(LONG index);
    BSTR GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG value);
    void SetPropertyString(LONG index, BSTR value);
    LONG COFreezeEvents(LONG freeze);
    LONG ClearOutput();
    LONG PrintNormal(LONG station, BSTR data);
    LONG PrintTwoNormal(LONG stations, BSTR data1, BSTR data2);
    LONG PrintImmediate(LONG station, BSTR data);
    LONG BeginInsertion(LONG timeout);
    LONG EndInsertion();
    LONG BeginRemoval(LONG timeout);
    LONG EndRemoval();
    LONG CutPaper(LONG percentage);
    LONG RotatePrint(LONG station, LONG rotation);
    LONG PrintBarCode(LONG station, BSTR data, LONG symbology, LONG height, LONG width, LONG alignment,
                      LONG textPosition);
    LONG PrintBitmap(LONG station, BSTR fileName, LONG width, LONG alignment);
    LONG TransactionPrint(LONG station, LONG control);
    LONG ValidateData(LONG station, BSTR data);
    LONG SetBitmap(LONG bitmapNumber, LONG station, BSTR fileName, LONG width, LONG alignment);
    LONG SetLogo(LONG location, BSTR data);
    LONG GetOpenResult();
    LONG MarkFeed(LONG type);
    LONG ChangePrintSide(LONG side);
    LONG ReleaseDevice();
    LONG ClaimDevice(LONG timeout);
    LONG CloseService();
    LONG ResetStatistics(BSTR names);
    LONG RetrieveStatistics(BSTR* statistics);
    LONG UpdateStatistics(BSTR items);
    LONG CompareFirmwareVersion(BSTR fileName, LONG* result);
    LONG UpdateFirmware(BSTR fileName);
    LONG ClearPrintArea();
    LONG PageModePrint(LONG control);
    LONG PrintMemoryBitmap(LONG station, BSTR data, LONG type, LONG width, LONG alignment);
    LONG DrawRuledLine(LONG station, BSTR positionList, LONG direction, LONG width, LONG style, LONG color);
    LONG CheckTALVOUnicodeFunction();

    static std::span<const plat::com::DispatchEntry> dispatchMap();

protected:
    void OnFinalRelease() override;

private:
    enum class Method { PrintNormal = 1, PrintTwoNormal = 2, PrintImmediate = 3, SetLogo = 4 };
    enum class Form { None, Utf8, CodePage, Table };

    // Forwarding. A name that stayed unresolved is not invoked: ResultCode is planted as 106 and
    // 106 answered; a failed Invoke answers 111; without a connected object, 101.
    LONG forward(int name, std::initializer_list<plat::com::CallArg> args);
    bool invokeRaw(int name, std::initializer_list<plat::com::CallArg> args, VARIANT* result);
    LONG plantIllegal();
    void restoreBinaryConversion();

    // Open and close.
    // The open's failure: its open result kept, why traced as the call's reason.
    LONG failOpen(LONG openResult, LONG result, const std::string& why);
    void releaseLibraries();
    void releaseConnected();
    // The connected object's dispatch ids: the first name it lacks, empty when it has them all.
    std::u16string resolveNames();

    // Conversion (TextConversion.cpp).
    LONG convertAndCall(Method method, LONG first, std::initializer_list<BSTR> texts);
    Form chooseForm();
    void notice(Method method, BSTR text);
    void selectConvTable(std::u16string& name);
    bool loadTextConv();
    bool loadCharPrep();
    bool convertByTable(const char16_t* text, size_t length, std::u16string& out);
    bool convertPiece(const std::u16string& text, const std::u16string& sequence, std::string& out);
    bool tableConvert(std::u16string_view text, bool preprocess, std::u16string& out);
    bool utf8Convert(std::u16string_view text, bool preprocess, std::u16string& out);
    std::u16string preprocessed(std::u16string_view text, bool& held);

    LONG m_ownOpenResult = -1;
    IDispatch* m_so = nullptr;
    std::array<DISPID, kNameCount> m_ids{};
    std::array<bool, kNameCount> m_resolved{};
    int m_opened = 0;
    HMODULE m_textConv = nullptr;
    std::int16_t m_convHandle = 0;
    std::u16string m_tableName;
    LONG m_unicodeAnswer = 0;
    DISPID m_unicodeCheckId = 0;
    LONG m_keptBinaryConversion = 0;
    std::u16string m_deviceName;
    HANDLE m_convMutex = nullptr;
    HMODULE m_charPrep = nullptr;
    HANDLE m_prepMutex = nullptr;
    int m_prepReady = 0;
    TvucOpenHandleW_t m_openHandle = nullptr;
    TvucCloseHandle_t m_closeHandle = nullptr;
    TvucSetEncodeType_t m_setEncodeType = nullptr;
    TvucSetData_t m_setData = nullptr;
    TvucGetOutputData_t m_getOutputData = nullptr;
    InitializeCharPrepLib_t m_initPrep = nullptr;
    ProcessCharsCharPrepLibA_t m_processPrepA = nullptr;
    ProcessCharsCharPrepLibW_t m_processPrepW = nullptr;
    TerminateCharPrepLib_t m_terminatePrep = nullptr;
    int m_utf8 = 0;
};

}   // namespace unicodebridge
