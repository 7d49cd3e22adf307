// The viewer's binding of the journal command library (CJournalCmdLib): the printer's settings,
// customize values and stored logos read from the printer itself, and a captured receipt sent to
// it again. Everything runs on the user-interface thread; the library reports progress through
// a callback without context, so one binding per process receives it.
#pragma once

#include "journalviewer/JournalStore.h"
#include "journalviewer/PortRecord.h"
#include "journalviewer/StartUp.h"
#include "outside/JournalCmdLib/JournalCmdLib.h"
#include "platform/base/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace journalviewer {

// What the option form shows while the settings are read: the bar (0 to 1000), its tag (the
// base of the current phase), the percentage text and the progress text.
struct SettingsProgress {
    std::int32_t bar = 0;
    std::int32_t tag = 0;
    std::string percent;
    std::string text;   // UTF-8
    std::int32_t graphicCount = 0;
};

class CJournalCmdLib {
public:
    CJournalCmdLib() = default;
    ~CJournalCmdLib();
    CJournalCmdLib(const CJournalCmdLib&) = delete;
    CJournalCmdLib& operator=(const CJournalCmdLib&) = delete;

    void bind(const std::string& libraryPath);
    bool bound() const { return m_module != nullptr; }

    // The model, folders and port record the start-up found.
    void setConnection(const JournalConnection& connection) { m_connection = connection; }
    const JournalConnection& connection() const { return m_connection; }

    // Reads the printer's information, customize values and NV graphics: 0, or -1 without the
    // library or when the printer is not the configured model.
    std::int32_t GetPrinterSettings(LinkCode linkCode);
    // Sends a capture file: QVCCC_Open's result (1 on success), or -1.
    std::int32_t PrintFile(const std::string& path);

    static std::string ProgramFilesFolder();

    // The option form's side.
    Language language = Language::English;
    bool kanjiBoxTicked = false;     // the option form's Kanji box
    std::int32_t fontLanguage = 0;   // the renderer's font language; 1 Japanese Kanji
    const SettingsProgress& progress() const { return m_progress; }
    // Called after every change of the progress, where the form lets its messages run.
    std::function<void(const SettingsProgress&)> onProgress;

    // The show handler's preset of the printer information (each text cut to fit, the third one
    // emptied), until the library answers.
    void presetInfo(std::string_view printerName, std::string_view firmwareVersion, std::string_view fontType);
    // What the library returned.
    const char* printerName() const { return m_info[0]; }
    const char* firmwareVersion() const { return m_info[1]; }
    const char* fontName() const { return m_info[3]; }
    const std::array<std::int32_t, QVCCC_CUSTOMIZE_VALUES>& customizeValues() const { return m_values; }
    std::int32_t keyCodeCount() const { return m_keyCodeCount; }
    std::uint8_t keyCode(int i) const { return m_keyCodes[static_cast<size_t>(i)]; }
    std::uint8_t tone(int i) const { return m_tones[static_cast<size_t>(i)]; }

    static constexpr std::uint8_t kKanjiMode[] = {0x1C, 0x43, 0x01};
    static constexpr std::uint8_t kModeSerialOrUsb = 0x30, kModeOther = 0x31;

private:
    static void onLibraryProgress(std::int32_t value);
    void show(std::int32_t bar, int textNumber, std::int32_t graphic = 0);
    void setBar(std::int32_t bar);

    HMODULE m_module = nullptr;
    RegisteredCallbackProgress_t m_registeredCallbackProgress = nullptr;
    GetPrinterInfo_t m_getPrinterInfo = nullptr;
    QVCCC_GetCustomizeValue_t m_getCustomizeValue = nullptr;
    QVCCC_GetKeycode_t m_getKeycode = nullptr;
    QVCCC_NVGraphicsToBMP_t m_nvGraphicsToBmp = nullptr;
    QVCCC_Open_t m_open = nullptr;
    QVCCC_Write_t m_write = nullptr;
    QVCCC_Read_t m_read = nullptr;
    QVCCC_Close_t m_close = nullptr;
    QVCCC_Terminate_t m_terminate = nullptr;

    JournalConnection m_connection{};
    char m_info[4][QVCCC_INFO_TEXT] = {};
    std::array<std::int32_t, QVCCC_CUSTOMIZE_VALUES> m_values{};
    std::array<std::uint8_t, QVCCC_MAX_KEYCODE_BYTES> m_keyCodes{};
    std::int32_t m_keyCodeCount = 0;
    std::array<std::uint8_t, QVCCC_MAX_KEYCODE_BYTES / 2> m_tones{};
    SettingsProgress m_progress;
};

static_assert(sizeof(PortRecord) == sizeof(QVCCC_PortRecord));
static_assert(offsetof(PortRecord, open) == offsetof(QVCCC_PortRecord, open));
static_assert(sizeof(JournalOpenBlock) == sizeof(QVCCC_OpenBlock));

}   // namespace journalviewer
