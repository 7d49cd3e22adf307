// The OPOS LineDisplay service object of the graphic customer display: thirty-three dispatch
// methods, ids 1 to 33 by position, one re-entrant lock, every call through the service-object
// frame's call wrapper. The display has its own port or hangs on a POS printer and shares its
// connection; the output path (COutputDisp) carries every byte.
#pragma once

#include "graphicdisplay/CDefGlyph.h"
#include "graphicdisplay/CDispBarcode.h"
#include "graphicdisplay/CDispFont.h"
#include "graphicdisplay/CImageData.h"
#include "graphicdisplay/CDispLayout.h"
#include "graphicdisplay/CDispPreparationParts.h"
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/COutputDisp.h"
#include "graphicdisplay/DispSettingValues.h"
#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/ProcessID.h"
#include "outside/IoCoreB/include/PtrCommonState.h"
#include "outside/IoCoreB/include/PtrInputData.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "posshared/ServiceCall.h"

#include <array>
#include <functional>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace graphicdisplay {

class CSoLCDispGCtl : public CSoBase, public IDispPreparation {
public:
    static constexpr LONG kMaxWindows = 5;

    CSoLCDispGCtl();
    ~CSoLCDispGCtl() override;

    LONG OpenService(const char* deviceClass, const char* deviceName, IDispatch* control);
    LONG Close();
    LONG Claim(LONG timeout);
    LONG OposRelease();
    LONG CheckHealth(LONG level);
    LONG DirectIO(LONG command, LONG* data, BSTR* text);
    LONG GetPropertyNumber(LONG index);
    BSTR GetPropertyString(LONG index);
    void SetPropertyNumber(LONG index, LONG number);
    void SetPropertyString(LONG index, const char* text);
    LONG COFreezeEvents(LONG freeze);
    LONG DisplayText(const char* data, LONG attribute);
    LONG DisplayTextAt(LONG row, LONG column, const char* data, LONG attribute);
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
    LONG DefineGlyph(LONG glyphCode, const char* glyph);
    LONG DisplayBitmap(const char* fileName, LONG width, LONG alignmentX, LONG alignmentY);
    LONG SetBitmap(LONG bitmapNumber, const char* fileName, LONG width, LONG alignmentX, LONG alignmentY);
    LONG ResetStatistics(const char* statistics);
    LONG RetrieveStatistics(BSTR* statistics);
    LONG UpdateStatistics(const char* statistics);
    LONG CompareFirmwareVersion(const char* fileName, LONG* result);
    LONG UpdateFirmware(const char* fileName);

    static std::span<const plat::com::DispatchEntry> dispatchMap();
    // A character grid of rows x columns on a text area of these dots: each cell at least twice as
    // high as it is wide (whole dots, as the display divides).
    static bool CharacterGridFits(LONG areaWidth, LONG areaHeight, LONG rows, LONG columns);

    // The core's callbacks, on its threads, without the call lock.
    void PMDataEvent(const BYTE* data, LONG length) override;
    void PMPowerEvent(LONG state) override;
    void PMSendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override;
    LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text) override;
    LONG FireStatusUpdate(LONG status) override;
    LONG CheckState(LONG mask) override;

    // IDispPreparation, on the device preparation's thread.
    LONG PrepareDevice() override;
    LONG SetCapability(LONG index, LONG value) override;

    virtual LONG QueryOfflineExecutionSetting(LONG& extended);
    virtual LONG ShouldReportOffline();

    void StoreResult(LONG result, LONG extended);

    // The check-health levels; the interactive one runs from the dialog's Start.
    LONG InternalHealthCheck(LONG& ext);
    LONG ExternalHealthCheck(LONG& ext);
    LONG InteractiveHealthCheck(LONG& ext);

    // For tests: what Open read and made.
    const DispSettingValues& Settings() const { return m_settings; }
    COutputDisp* Output() const { return m_output.get(); }
    CDispWindow* Window(LONG n) const { return n >= 0 && n < kMaxWindows ? m_windows[n].get() : nullptr; }
    bool IsStandAlone() const { return m_settings.standAlone; }
    bool IsDirectUsb() const { return m_directUsb; }
    const CDefGlyph* GlyphStore() const { return m_glyphStore.get(); }
    LONG LayoutNumber() const { return m_layout ? m_layout->GetLayout() : -1; }

private:
    friend struct posshared::ServiceCall;
    static constexpr posshared::Refusal kRefusal = posshared::Refusal::Traced;
    std::recursive_mutex& callLock() { return m_lock; }
    CSoTrace* callTracer(const plat::com::DispatchEntry&) const { return tracing() ? m_trace : nullptr; }
    CSoTrace* resultTracer() const { return tracing() ? m_trace : nullptr; }
    LONG CheckCall(LONG flags) { return CheckState(flags); }
    bool tracing() const { return m_traceSwitch && m_trace; }

    bool sharedWithPrinter() const { return !m_settings.standAlone && !m_directUsb; }
    LONG failOpen(LONG openResult, LONG result, LONG extended, bool exitPort);
    LONG propertyNumber(LONG index);
    // The number sets by property id (CSoLCDispGCtlProperties.cpp); an id without a row goes to
    // setOtherNumber. Each answers the result, with its extended code in ext.
    using NumberSetter = LONG (CSoLCDispGCtl::*)(LONG index, LONG number, LONG& ext);
    struct NumberSet {
        LONG index;
        NumberSetter set;
    };
    static std::span<const NumberSet> numberSets();
    LONG setEnabledNumber(LONG index, LONG number, LONG& ext);
    LONG setFreezeEvents(LONG index, LONG number, LONG& ext);
    LONG setBinaryConversion(LONG index, LONG number, LONG& ext);
    LONG setPowerNotify(LONG index, LONG number, LONG& ext);
    LONG setCurrentWindow(LONG index, LONG number, LONG& ext);
    LONG setMapCharacterSet(LONG index, LONG number, LONG& ext);
    LONG setCharacterSet(LONG index, LONG number, LONG& ext);
    LONG setDeviceBrightness(LONG index, LONG number, LONG& ext);
    LONG setInterCharacterWait(LONG index, LONG number, LONG& ext);
    LONG setMarqueeType(LONG index, LONG number, LONG& ext);
    LONG setBlinkRate(LONG index, LONG number, LONG& ext);
    LONG setCursorType(LONG index, LONG number, LONG& ext);
    LONG setScreenMode(LONG index, LONG number, LONG& ext);
    LONG setOtherNumber(LONG index, LONG number, LONG& ext);
    LONG barcodeCommand(LONG command, LONG data, const std::u16string& text, LONG& ext);
    // DirectIO 0, 1, 8 to 12 and 16 to 21 once the state test passed; data is in and out.
    LONG directCommand(LONG command, LONG& data, const std::u16string& text, LONG& ext);
    // A command's text after BinaryConversion, and the numbers of its comma-separated list.
    struct DirectText {
        CoreBytes converted;
        std::vector<LONG> numbers;
    };
    using DirectHandler = LONG (CSoLCDispGCtl::*)(LONG command, LONG& data, const DirectText& text, LONG& ext);
    // A command of directCommand: whether it needs the standard mode, a ready printer and its text
    // converted, and the member that runs it (CSoLCDispGCtlDirectIO.cpp).
    struct DirectCommandRow {
        LONG command;
        bool standardMode, readyPrinter, convertsText;
        DirectHandler run;
    };
    static std::span<const DirectCommandRow> directCommands();
    static const DirectCommandRow* findDirectCommand(LONG command);
    LONG directOutput(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directLayout(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directCharacterGrid(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directRowColour(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directOnOff(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directCharacterColour(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directDownloadPicture(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directShowPicture(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directShowStoredPicture(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directDeleteAllPictures(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directFirstFont(LONG command, LONG& data, const DirectText& text, LONG& ext);
    LONG directFontAt(LONG command, LONG& data, const DirectText& text, LONG& ext);
    void makeWindowZero();
    LONG bitmapRefusal(LONG& ext);
    // Window 0 again over rows x columns, the others gone (a new layout or character grid).
    LONG resetWindows(LONG rows, LONG columns);
    LONG windowProperty(LONG index, LONG value, LONG& ext);
    // The printer's readiness before display output, the printer's fault and how an offline
    // result is reported.
    LONG CheckDeviceReady(LONG& ext);
    LONG GetDeviceError(LONG& ext);
    LONG MapOfflineResult(LONG code, LONG ext) const;
    LONG keepOrMapOffline(LONG code, LONG ext) const;
    LONG claimBody(LONG timeout, LONG& ext);
    LONG releaseBody(LONG& ext);
    LONG failClaim(LONG result, LONG ext, bool outputStarted, LONG& outExt);
    void setDeviceEnabled(LONG value, LONG& result, LONG& ext);
    bool WakeUpDevice();
    LONG PrepareSharedDevice(LONG& ext);
    // Whether the display behind the printer is the graphic one: 0 when it answered its own
    // process id (or the printer's state leaves the question to the next enable), 107 when it
    // stayed silent (a printer with a character display only, or none).
    LONG ConfirmGraphicDisplay();
    LONG SendStartSequence(LONG& ext);
    LONG RestoreDisplay(LONG& ext);
    LONG sendDevice(const CStringEx& bytes, bool skipStateCheck, LONG& ext);
    void destroyAllWindows();
    void countFailure(LONG result);
    // Statistics kept by this object (port owner) or started by the preparation parts.
    bool statisticsActive() const;
    void countDisplayed(LONG result);
    // The check-health test display: the lead text, a line naming the device cut to the columns,
    // shown as plain text on the current window.
    LONG testDisplay(const std::string& lead, LONG& ext);
    // A statistics call refused for a missing capability, an unusable printer state or statistics
    // not running; 0 lets it through.
    LONG statisticsRefusal(bool needsUpdate, LONG& ext) const;
    // A text method on the current window, after its state check passed.
    LONG currentWindowText(const std::function<LONG(CDispWindow&)>& work, LONG& ext);

    DispSettingValues m_settings;
    HANDLE m_statusReply = nullptr, m_headerReply = nullptr, m_settingReply = nullptr, m_offlineReply = nullptr;
    // Set by the display's answer to its own process id; the answer is asked once a claim.
    HANDLE m_displayAnswer = nullptr;
    bool m_graphicConfirmed = false;
    std::atomic<LONG> m_capStatisticsReporting{1}, m_capUpdateStatistics{1};
    LONG m_currentWindow = 0;
    LONG m_characterSet = 0;
    std::atomic<bool> m_brightnessPending{true};
    bool m_directUsb = false;
    std::array<std::unique_ptr<CDispWindow>, kMaxWindows> m_windows;
    // Which windows exist, for the core's threads.
    std::array<std::atomic<bool>, kMaxWindows> m_windowExists{};
    std::vector<LONG> m_descriptorStates;
    std::string m_screenModeList = "2x20";
    std::recursive_mutex m_lock;
    std::unique_ptr<COutputDisp> m_output;
    std::unique_ptr<CPtrCommonState> m_state;
    std::unique_ptr<CPtrInputData> m_input;
    std::unique_ptr<CDispLayout> m_layout;
    std::unique_ptr<CDispFont> m_fonts;
    std::unique_ptr<CDefGlyph> m_glyphStore;
    std::unique_ptr<CDispBarcode> m_barcodes;
    std::unique_ptr<CDispImage> m_images;
    std::unique_ptr<CDispStatistics> m_statistics;
    std::unique_ptr<CDevicePreparationFactory> m_preparationFactory;
    CDevicePreparation* m_sharing = nullptr;
    std::unique_ptr<CDispPreparationParts> m_parts;
    HANDLE m_prepareEvent = nullptr;
    std::atomic<bool> m_prepared{false};
    std::unique_ptr<CDeviceProcessIDManagerFactory> m_processIdFactory;
    CDeviceProcessIDManager* m_processIds = nullptr;
};

}   // namespace graphicdisplay
