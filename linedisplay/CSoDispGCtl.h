// The OPOS LineDisplay service object of the legacy service line: thirty-three dispatch methods,
// ids 1 to 33 by position, one re-entrant lock, every call through the service-object frame's call
// wrapper (lock, trace, state check, body, result codes). Open reads the logical device's values
// (DisplaySettings.h), opens the display's port and makes window 0, the device window.
#pragma once

#include "linedisplay/DisplaySettings.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "outside/ServiceBaseL/include/SoPort.h"
#include "platform/base/Sync.h"
#include "posshared/ServiceCall.h"

#include <array>
#include <atomic>
#include <span>
#include <string>

namespace linedisplay {

class CSoDispGCtl : public CSoBase {
public:
    // Window numbers 0 (the device window) to 4.
    static constexpr LONG kMaxWindows = 5;
    // The output id of the device-level blocks.
    static constexpr LONG kDeviceOutputId = 5;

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
    void PMPowerEvent(LONG power) override;
    void PMSendEvent(LONG status, LONG unused, LONG outputId, LONG detail) override;
    LONG FireDirectIO(LONG eventNumber, LONG data, const std::u16string& text) override;
    LONG FireStatusUpdate(LONG status) override;

    // The trace name of a property index, "Unknown Property" for an index without one.
    static const char* GetPropertyName(LONG index);

    // The last send status and detail the port reported for an output id (0 to 5), as the output
    // waits read them.
    LONG SendStatus(LONG outputId) const;
    LONG SendDetail(LONG outputId) const;
    const DisplaySettings& settings() const { return m_settings; }
    char modeLetter() const { return m_modeLetter; }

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
    void disableWindows();
    LONG setNumberBody(LONG index, LONG value, LONG& ext);
    LONG numberAnswer(LONG index);
    LONG statisticsCall(bool needsUpdate, LONG& ext);
    LONG notYetBuilt(LONG& ext);
    bool portIsSerial() const;
    void ResetValues();

    plat::CriticalSection m_lock;
    CSoPort m_port;
    bool m_portReady = false;
    DisplaySettings m_settings;

    LONG m_capPowerReportingRead = 0;
    LONG m_capStatisticsReporting = 1, m_capUpdateStatistics = 1;
    LONG m_descriptorCount = 0;
    char m_modeLetter = 'a';
    LONG m_glyphWidth = 5, m_glyphHeight = 7, m_displayFont = 10;
    LONG m_characterSet = 0;
    std::string m_screenModeList = "2x20";
    std::array<bool, kMaxWindows> m_windows{};
    LONG m_currentWindow = 0;
    LONG m_doubleByte = 0;
    bool m_initialBrightness = true;
    LONG m_brightness = 0;
    LONG m_blinkRate = 1600;
    LONG m_cursorType = 0;

    // Written by the port's thread, read by the output waits.
    std::array<std::atomic<LONG>, kDeviceOutputId + 1> m_sendStatus{};
    std::array<std::atomic<LONG>, kDeviceOutputId + 1> m_sendDetail{};
};

}   // namespace linedisplay
