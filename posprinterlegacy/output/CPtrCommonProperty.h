// The legacy printer's property store as the kit's parts read it (printerkit::CPtrBaseProperty):
// numbers and texts by id, kept for every station apart (station -1: the device's own values).
// The constructor sets the status-back bits (0x10002 1), the process-ID reply (0x10003 3) and the
// FS command form (0x10006 1) and no code overrides (0x20000, 0x20001 -1); a model's property class fills its values in InitProperties; a
// value never set reads 0 or an empty text. Thread-safe: the port's callbacks read it while the application's calls write it.
#pragma once

#include "printerkit/devcore/CPtrBaseProperty.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace posprinterlegacy {

class CPtrCommonProperty : public printerkit::CPtrBaseProperty {
public:
    // Ids the kit's parts and this service read under the same meaning.
    enum : LONG {
        CompletionRequest = 0x10003,   // 0 none, 1 and 2 a status byte, 3 a process-ID response
        ClearBufferOnError = 0x10004,
        CutMethod = 0x40026,           // 0x1 ESC i / ESC m, 0x2 GS V (0x10: full cut at 100 %)
    };

    explicit CPtrCommonProperty(std::u16string deviceName);
    ~CPtrCommonProperty() override;

    // The model's values; the common store sets the maker values 0x10000 to 0x1000F every model
    // starts from and no code overrides (0x20000, 0x20001 -1). A model's class calls it first.
    virtual void InitProperties();

    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;

    LONG ReadRegistrySettings(const std::u16string& deviceName) override;
    void ReplaceMultiByteCodePage(LONG codePage) override;
    void RefreshStationValues() override;
    LONG ReloadCustomValues(const std::u16string& deviceName) override;
    // The device name upper case, without a path part.
    std::u16string GetDeviceName() override;
    LONG IsInternationalSetAvailable(LONG n) override;
    LONG HasBarcodeStation() override;
    LONG IsExtendedFontCharacterSet(LONG characterSet, LONG index) override;
    LONG MapExtendedFontCharacterSet(LONG characterSet, LONG index) override;
    LONG QueryStationExtendedFonts(LONG index) override;
    LONG GetSoundPatternLength(LONG patternId) override;
    void ApplyExtendedFontCharacterSet() override;
    LONG RejectUnsupported(LONG ignored, LONG* extended) override;
    void SetUnicodeFunction(LONG flag) override;
    LONG GetUnicodeFunction() override;
    LONG GetPortServiceInstalled() override;

protected:
    // A model value for every station (-1 and 0..2) at once.
    void SetAll(LONG id, LONG value);

private:
    using Key = std::pair<LONG, LONG>;
    std::mutex m_lock;
    std::u16string m_deviceName;
    std::map<Key, LONG> m_numbers;
    std::map<Key, std::u16string> m_texts;
    LONG m_unicode = 0;
};

}   // namespace posprinterlegacy
