// The OPOS LineDisplay service object of the legacy service line: thirty-three dispatch methods,
// ids 1 to 33 by position, one re-entrant lock, every call through the service-object frame's call
// wrapper (lock, trace, state check, body, result codes). Open reads the logical device's values
// (DisplaySettings.h), opens the display's port (the output object, output/COutputDisp.h) and makes
// window 0, the device window. With ClaimSetup 1 (value A) the display has a port of its own and is
// set up at the claim; with 0 it shares the master printer's port, follows the printer's state, and
// is set up through the device-sharing library at the first enabling after a claim.
#pragma once

#include "linedisplay/CDispStatistics.h"
#include "linedisplay/DisplaySettings.h"
#include "linedisplay/output/CDispGPreparationParts.h"
#include "posshared/display/GlyphStore.h"
#include "linedisplay/output/CDispBmpInfo.h"
#include "linedisplay/output/CGraphicWindow.h"
#include "linedisplay/output/CLineWindow.h"
#include "linedisplay/output/COutputDisp.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "platform/base/Sync.h"
#include "posshared/ServiceCall.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace printerkit::legacystate {
class CPtrCommonState;
class CPtrInputData;
}

namespace linedisplay {

// The master printer's state and its reply classifier: the legacy printer's, from the kit.
using printerkit::legacystate::CPtrCommonState;
using printerkit::legacystate::CPtrInputData;

class CSoDispGCtl : public CSoBase, public IDispGPreparation {
public:
    // Window numbers 0 (the device window) to 4.
    static constexpr LONG kMaxWindows = 5;
    // The output id of the device-level blocks.
    static constexpr LONG kDeviceOutputId = COutputDisp::kDeviceOutputId;
    // The longest wait of an enabling for the device-sharing library's set-up, in ms.
    static constexpr DWORD kSharingWaitMs = 120000;

    CSoDispGCtl();
    ~CSoDispGCtl() override;

    static std::span<const plat::com::DispatchEntry> dispatchMap();

    LONG OpenService(const std::string& deviceClass, const std::string& deviceName, IDispatch* control);
    LONG Close();
    LONG Claim(LONG timeout);
    // Exposed as "Release"; the C++ name Release is IUnknown's.
    LONG OposRelease();
    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG* data, BSTR* text);
    LONG GetPropertyNumber(LONG index);
    BSTR GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG number);
    void SetPropertyString(LONG index, const std::string& text);
    LONG COFreezeEvents(LONG freeze);
    LONG DisplayText(const std::string& data, LONG attribute);
    LONG DisplayTextAt(LONG row, LONG column, const std::string& data, LONG attribute);
    LONG ClearText();
    LONG ScrollText(LONG direction, LONG units);
    LONG SetDescriptor(LONG descriptor, LONG attribute);
    LONG ClearDescriptors();
    LONG CreateWindow(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                      LONG windowHeight, LONG windowWidth);
    LONG DestroyWindow();
    LONG RefreshWindow(LONG window);
    LONG GetOpenResult();
    LONG CloseService();
    LONG ClaimDevice(LONG timeout);
    LONG ReleaseDevice();
    LONG ReadCharacterAtCursor(LONG* character);
    LONG DefineGlyph(LONG glyphCode, const std::string& glyph);
    LONG DisplayBitmap(const std::string& fileName, LONG width, LONG alignmentX, LONG alignmentY);
    LONG SetBitmap(LONG bitmapNumber, const std::string& fileName, LONG width, LONG alignmentX, LONG alignmentY);
    LONG ResetStatistics(const std::string& statistics);
    LONG RetrieveStatistics(BSTR* statistics);
    LONG UpdateStatistics(const std::string& statistics);
    LONG CompareFirmwareVersion(const std::string& fileName, LONG* result);
    LONG UpdateFirmware(const std::string& fileName);

    // Flags 1 open (101), 2 claimed (the port's answer for an unclaimed port), 4 enabled (105).
    LONG CheckState(LONG flags) override;
    void PMDataEvent(const BYTE* data, LONG length) override;
    void PMPowerEvent(LONG power) override;
    void PMSendEvent(LONG status, LONG unused, LONG outputId, LONG detail) override;
    LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text) override;
    LONG FireStatusUpdate(LONG status) override;

    // The trace name of a property index, "Unknown Property" for an index without one.
    static const char* GetPropertyName(LONG index);

    // The device-sharing library's set-up of the display (on its thread, while the enabling waits).
    LONG InitializeSpecific() override;
    LONG SetNumberAll(LONG index, LONG value) override;

    // The last send status and detail the port reported for an output id (0 to 5), as the output
    // waits read them.
    LONG SendStatus(LONG outputId) const;
    LONG SendDetail(LONG outputId) const;
    const DisplaySettings& settings() const { return m_settings; }
    char modeLetter() const { return m_modeLetter; }
    // Open to close; null while closed.
    COutputDisp* output() const { return m_output.get(); }
    CPtrCommonState* printerState() const { return m_state.get(); }
    CDevicePreparation* preparation() const { return m_preparation; }
    // The display initialisation sequence of this device (without the output prefix).
    CStringEx InitializationSequence() const;
    // The interactive check's output (its dialog's Start): the printer's readiness when the
    // display shares its port, then the check's text in the current window.
    LONG InteractiveCheckOutput(LONG& ext);

protected:
    // The window table: entries 0 to 4, 0 the device window (open to close). installWindow puts a
    // made window into its entry, the window list and the completions' filter (before its
    // Initialize: the window's first block needs its completion); removeWindow takes it out and
    // deletes it.
    CDispWindow* window(LONG number) const;
    void installWindow(LONG number, std::unique_ptr<CDispWindow> w);
    void removeWindow(LONG number);
    // The check of every method that sends when value A is 0: the printer's errors (mapped), then
    // the state's initialisation (106/10019).
    LONG PrinterGate(LONG& ext);
    LONG CheckPrinterError(LONG* extended);
    LONG MapExtendedError(LONG result, LONG extended) const;
    // A window's or the output's answer: 108 becomes MapExtendedError with value C 0.
    LONG MapOffline(LONG result, LONG extended) const;
    // Every window 0 to DeviceWindows that exists gets DeviceEnabled value.
    void setWindowsEnabled(LONG value);
    // Brightness, blink, the listed windows oldest first, the descriptors.
    LONG RestoreDisplay(LONG& ext);
    LONG SendInitialization(LONG& ext);
    // The printer selection with its automatic status, then up to 1000 ms for the first status.
    LONG SelectPrinterAndWait(LONG& ext);

private:
    friend struct posshared::ServiceCall;
    static constexpr posshared::Refusal kRefusal = posshared::Refusal::Traced;
    plat::CriticalSection& callLock() { return m_lock; }
    CSoTrace* callTracer(const plat::com::DispatchEntry&) const { return tracing() ? m_trace : nullptr; }
    CSoTrace* resultTracer() const { return tracing() ? m_trace : nullptr; }
    LONG CheckCall(LONG flags) { return CheckState(flags); }
    void StoreResult(LONG rc, LONG ext);

    bool tracing() const { return m_traceSwitch != 0 && m_trace != nullptr; }
    LONG number(LONG index) const;
    void setNumber(LONG index, LONG value);
    LONG openBody(const std::string& deviceClass, const std::string& deviceName, IDispatch* control);
    LONG openFailure(LONG openResult, LONG rc, LONG ext);
    LONG claimBody(LONG timeout, LONG& ext);
    LONG releaseBody(LONG& ext);
    LONG closeBody(DISPID row);
    LONG setEnabled(LONG value, LONG& ext);
    LONG startSharing(LONG& ext);
    LONG checkHealthBody(LONG level, LONG& ext);
    LONG healthText(const char* heading, LONG& ext);
    // CSoDispGCtlHealth.cpp: the interactive check's dialog and the device setup dialog.
    LONG interactiveCheck(LONG& ext);
    LONG setupDialog(LONG* data, LONG& ext);
    LONG directBytes(LONG command, BSTR* text, LONG& ext);
    LONG directIOBody(LONG command, LONG* data, BSTR* text, LONG& ext);
    LONG claimSetUp(LONG& ext);
    void closeObjects();
    void disableWindows();
    LONG setNumberBody(LONG index, LONG value, LONG& ext);
    LONG numberAnswer(LONG index);
    // The statistics methods' checks: the capabilities (10009), with value A 0 the printer
    // brought up (10019), and an owner of the statistics (10009); then the call.
    LONG statisticsCall(bool needsUpdate, LONG& ext, const std::function<LONG(posshared::CBaseStatistics&, LONG&)>& call);
    // One more of a statistic (0x20001, 0x20002) while the statistics run: with value A 1 when
    // there is a statistics object, with 0 when the sharing parts started it.
    void CountDisplayStatistic(LONG id);
    // Statistics given up: both capabilities 0, the object deleted.
    void dropStatistics();
    LONG notYetBuilt(LONG& ext);
    // The text and window methods' parts (CSoDispGCtlText.cpp, CSoDispGCtlWindow.cpp).
    LONG NormalizeAttribute(LONG attribute) const;
    // The current window's work with its extended code and the 108 mapping.
    LONG currentWindowCall(LONG& ext, const std::function<LONG(CDispWindow&)>& work);
    LONG showText(const std::string& data, LONG attribute, LONG badArgument, LONG& ext,
                  const std::function<LONG(CDispWindow&, const BYTE*, LONG, LONG)>& show);
    LONG descriptorOutput(const CStringEx& bytes, LONG& ext);
    LONG bitmapRefused(LONG& ext);
    // The current window's properties: the capability checks and the printer gate, then the
    // window's SetProperty with its extended code.
    LONG windowProperty(LONG index, LONG value, LONG& ext);
    LONG timedProperty(LONG index, LONG value, LONG& ext);
    LONG windowArgumentsRefusal(LONG viewportRow, LONG viewportColumn, LONG viewportHeight, LONG viewportWidth,
                                LONG windowHeight, LONG windowWidth) const;
    bool portIsSerial() const;
    void ResetValues();
    // The graphic window's parts (CSoDispGCtlGraphic.cpp): DirectIO 2, 5 and 7, and the window
    // CreateWindow makes in an entry (graphic when DirectIO 2 asked for it).
    LONG graphicDirectIO(LONG command, LONG* data, LONG& ext);
    // DirectIO 3: String a BMP file loaded as bitmap Data (empty: bitmap Data removed), then all
    // bitmaps downloaded again; any failure leaves the table as it was.
    LONG bitmapDirectIO(LONG* data, BSTR* text, LONG& ext);
    // DefineGlyph's work (CSoDispGCtlGlyph.cpp) and the downloads of every stored glyph and
    // bitmap that follow the display's initialisation.
    LONG defineGlyphBody(LONG glyphCode, const std::string& glyph, LONG& ext);
    void appendDownloads(CStringEx& out) const;
    std::unique_ptr<CDispWindow> newWindow(bool graphic, LONG entryNumber);

    plat::CriticalSection m_lock;
    std::unique_ptr<CPtrCommonState> m_state;
    std::unique_ptr<CPtrInputData> m_input;
    std::unique_ptr<COutputDisp> m_output;
    bool m_portReady = false;
    // The statistics object, while the display reports statistics and it could be set up.
    std::unique_ptr<CDispStatistics> m_statistics;
    // The device-sharing objects: the factory, the parts, the instance the factory made (owned by
    // it), the state as the library reads it, the event its start signals.
    std::unique_ptr<CDevicePreparationFactory> m_factory;
    std::unique_ptr<CDispGPreparationParts> m_parts;
    CDevicePreparation* m_preparation = nullptr;
    std::unique_ptr<devicesharel::CPtrBaseState> m_stateView;
    plat::UniqueHandle m_sharingEvent;
    bool m_sharingStarted = false;
    bool m_sharedForm = true;
    DisplaySettings m_settings;

    LONG m_capPowerReportingRead = 0;
    LONG m_capStatisticsReporting = 1, m_capUpdateStatistics = 1;
    LONG m_descriptorCount = 0;
    char m_modeLetter = 'a';
    LONG m_glyphWidth = 5, m_glyphHeight = 7, m_displayFont = 10;
    LONG m_characterSet = 0;
    std::string m_screenModeList = "2x20";
    std::array<std::unique_ptr<CDispWindow>, kMaxWindows> m_windowTable;
    // Which entries hold a window, for the completions the port's thread reports.
    std::array<std::atomic<bool>, kMaxWindows> m_windows{};
    // One attribute per descriptor (0 off, 1 on, 2 blink).
    std::vector<LONG> m_descriptorAttributes;
    LONG m_rceInfo = 0;
    // 0, or 1 after DirectIO 6 with 21: given to the windows made afterwards and to the output.
    LONG m_windowMode = 0;
    LONG m_currentWindow = 0;
    // The text methods' converted text, kept between calls (under the call lock).
    CoreBytes m_textBytes;
    LONG m_doubleByte = 0;
    bool m_initialBrightness = true;
    // The graphic window's entry (0: none), the request DirectIO 2 makes for the next CreateWindow
    // and the font DirectIO 5 gives graphic windows.
    LONG m_graphicWindow = 0;
    std::atomic<bool> m_graphicRequested{false};
    LONG m_graphicFont = CGraphicWindow::kFont8x16;
    // The bitmaps every graphic window shows (open to close).
    CDispBmpInfo m_bitmapInfo;
    // The user glyphs of 8 x 16 and of 5 x 7 dots (open to close).
    std::unique_ptr<posshared::display::GlyphStore> m_glyphs8x16, m_glyphs5x7;
};

}   // namespace linedisplay
