// The property store of one printer device: the OPOS common values (in the device core's common
// property object), the OPOS printer values, the per-station values (three station objects) and
// the maker's device values, all addressed by id, station index and internal flag. Internal
// writes (the service's own) are stored as given; application writes are checked and leave
// ResultCode and ResultCodeExtended in the common property object.
//
// Station index 0 receipt, 1 slip, 2 journal; any other index is the device level.
#pragma once

#include "platform/base/RecursiveMutex.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/devcore/ServiceFaces.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace printerkit {

class CPtrStCommonProperty;

class CPtrCommonProperty : public CPtrBaseProperty {
public:
    // How a service's store differs from the first service's (the defaults).
    struct StoreForm {
        // Station objects the store keeps, from index 0: any other index is the device level.
        LONG stations = 3;
        // A station value asked before InitProperties made the station makes a common one. Off: a
        // missing station answers 0 or an empty text, and a write from the application 106/0.
        bool stationsOnDemand = true;
        // ReplaceMultiByteCodePage replaces the last code page it set (932 at first) in the
        // character-set list; off: always the entry 932.
        bool replaceLastMultiByteCodePage = false;
        // The character-set list merged from the stations' registered fonts is written in
        // ascending order also when the current CharacterSet was added to it; off: in the order made.
        bool sortMergedCharacterSets = false;
    };

    explicit CPtrCommonProperty(CSoProperty* base);
    CPtrCommonProperty(CSoProperty* base, const StoreForm& form);
    ~CPtrCommonProperty() override;
    CPtrCommonProperty(const CPtrCommonProperty&) = delete;
    CPtrCommonProperty& operator=(const CPtrCommonProperty&) = delete;

    // The device core's interface.
    LONG ReadRegistrySettings(const std::u16string& deviceName) override;
    LONG GetPropertyNumber(LONG id, LONG station, LONG internal) override;
    std::u16string GetPropertyString(LONG id, LONG station, LONG internal) override;
    void SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal) override;
    void SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal) override;
    void ReplaceMultiByteCodePage(LONG codePage) override;
    void RefreshStationValues() override;
    LONG ReloadCustomValues(const std::u16string& deviceName) override;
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

    // The store's own operations; model classes replace single ones.
    virtual LONG InitProperties(const std::u16string& deviceName);
    virtual void SetBinaryConversion(LONG value, LONG internal);
    virtual void SetPowerNotify(LONG value, LONG internal);
    virtual void SetDeviceEnabled(LONG value, LONG internal);
    virtual void SetFreezeEvents(LONG value, LONG internal);
    virtual void SetAsyncMode(LONG value, LONG internal);
    virtual void SetFlagWhenIdle(LONG value, LONG internal);
    virtual void SetMapMode(LONG value, LONG internal);
    virtual void SetRotateSpecial(LONG value, LONG internal);
    virtual void SetCharacterSet(LONG value, LONG internal);
    virtual void SetCartridgeNotify(LONG value, LONG internal);
    virtual void SetMapCharacterSet(LONG value, LONG internal);
    virtual void SetPageModeStation(LONG value, LONG internal);
    virtual void SelectSlipSide(LONG value);
    virtual void ReadCapabilities(const std::u16string& deviceName);
    virtual void CheckStationCapabilities();
    virtual void SwitchMultilingualCharacterSets(LONG on);
    virtual LONG GetLineAdjustValue(LONG id);
    virtual void SwitchInternationalSetList(LONG on);
    virtual void MergeStationCharacterSetLists();
    virtual LONG ParseNumberListAlloc(const std::u16string& text, std::vector<LONG>& array);
    virtual void FreeNumberList(std::vector<LONG>& array);
    virtual void MergeNumberLists(std::vector<LONG>& target, LONG& targetCount,
                                  const std::vector<LONG>& source, LONG sourceCount);
    virtual void ReadSoundPatterns(const std::u16string& deviceName);
    virtual LONG ReplaceCharacterSetInList(LONG oldSet, LONG newSet);
    // Switches the slip's endorsement font on the open device (on: the endorsement set). The common
    // store has none to switch: 106 with extended 10006; slip families forward it to their slip.
    virtual LONG SelectEndorseFont(LONG on, LONG* extended);

    static LONG IsPortServiceInstalled();

    // An internal set of a station value that hands the station's result back (SetPropertyNumber
    // records none for internal sets): 106 when a paper selection (0x40004) was refused. An index
    // that names no station gives 106.
    LONG SetStationNumber(LONG id, LONG value, LONG station);

    CSoProperty* Base() const { return m_base; }
    // The station object of index 0..2 (null before InitProperties), for model classes and tests.
    CPtrStCommonProperty* Station(LONG index) const;
    // The State event, null before ReadRegistrySettings.
    HANDLE StateEvent() const { return m_stateEvent; }

protected:
    // Alternative lists the multilingual switches choose from (model classes fill them).
    struct AlternativeLists {
        std::u16string normal;
        std::u16string normalExternal;
        std::u16string multilingual;
        std::u16string thai;
        std::u16string normalInternational;
        std::u16string multilingualInternational;
    };
    AlternativeLists m_lists;
    // Two rows of four numbers for 0x4041E to 0x40422, chosen by the receipt's 0x80000.
    LONG m_lineAdjust[2][4] = {};

    // ServiceObjectVersion as a read answers it, from the device core's common value; a class that
    // reports a version of its own at least replaces it.
    virtual LONG ReportedVersion(LONG common) const { return common; }
    // The station object InitProperties makes for a missing station; null when it cannot be made.
    virtual std::unique_ptr<CPtrStCommonProperty> MakeStation(LONG index);
    // Whether the last InitProperties could not make a station object.
    bool StationCreationFailed() const { return m_stationCreationFailed; }
    // Writes ResultCode and ResultCodeExtended of an application call.
    void RecordResult(LONG result, LONG extended) { record(result, extended); }
    // Puts a station object in place (model classes: their own station classes). The store owns it.
    void SetStation(LONG index, std::unique_ptr<CPtrStCommonProperty> station);
    // Hands a station object back to the caller (a slip family exchanging its sides); the index
    // is empty afterwards.
    std::unique_ptr<CPtrStCommonProperty> TakeStation(LONG index);
    // The station of index 0..2, made on demand as a common one when InitProperties has not run.
    CPtrStCommonProperty* StationFor(LONG index);
    // Whether InitProperties still has to make the station (missing, or only made on demand).
    bool StationMissing(LONG index) const;
    plat::RecursiveMutex& Lock() { return m_lock; }
    // A model's character sets, for model classes' InitProperties: the list (its array follows
    // it) and CapCharacterSet as the application reads it (the service's own value is 8548,
    // written internally).
    void SetModelCharacterSetList(const std::u16string& list);
    void SetReportedCapCharacterSet(LONG value) { m_capCharacterSetReported = value; }
    // A single-byte model's character sets: the list in force by the Unicode function (with it,
    // CharacterSet 997 and the Unicode list), the international sets, and MapCharacterSet offered
    // while the function is set.
    void SetSingleByteCharacterSets(const std::u16string& singleByte, const std::u16string& singleByteUnicode,
                                    const std::u16string& international);
    // How a multi-byte model reports CapCharacterSet to the application: 11 always, or 997 while
    // the Unicode function is set.
    enum class KanjiReport { Always, UnlessUnicode };
    // A multi-byte model's character sets: the list in force, CharacterSet 932, CapCharacterSet 11.
    void SetMultiByteCharacterSets(const std::u16string& multiByte, KanjiReport report);
    // The lists the multilingual and international switches choose from on a multilingual model
    // whose normal list is the multi-byte one.
    void SetMultilingualLists(const std::u16string& multiByte, const std::u16string& international);
    // The Thai three-pass line geometry of a multilingual receipt with two fonts (0x80000 0 and 1).
    void SetTwoFontThaiLines();
    // The extended-font count read from the device's registry values (ExFontCount), for model
    // classes that hand it to their own station objects.
    LONG ExternalFontCount() const { return m_externalFontCount; }

private:
    // How SetPropertyNumber writes one id; the table of them is sorted by id.
    struct NumberSlot;
    static const NumberSlot* numberSlot(LONG id);
    void setState(LONG value, LONG internal);
    void setPageModeNumber(LONG id, LONG value, LONG internal);
    void switchMultilingual(LONG on, LONG internal);
    void refuse(LONG extended);
    void accept();
    void record(LONG result, LONG extended);
    LONG baseNumber(LONG id) const;
    void setBase(LONG id, LONG value);
    LONG pageModeIndex() const;
    bool isCharacterSetEntry(LONG value) const;
    bool rotationTaken(LONG value, LONG internal);
    void rebuildCharacterSetArray();
    LONG stationNumber(LONG id, LONG index, LONG internal);
    std::u16string stationString(LONG id, LONG index, LONG internal);
    bool isStationIndex(LONG index) const { return index >= 0 && index < m_form.stations; }

    StoreForm m_form;
    bool m_stationCreationFailed = false;
    CSoProperty* m_base;
    std::unique_ptr<CPtrStCommonProperty> m_stations[3];
    bool m_onDemand[3] = {false, false, false};
    std::u16string m_errorString;
    LONG m_asyncMode = 0;
    LONG m_characterSet = 437;
    LONG m_errorStation = 0;
    LONG m_flagWhenIdle = 0;
    LONG m_mapMode = 1;
    LONG m_errorLevel = 1;
    LONG m_rotateSpecial = 1;
    LONG m_capConcurrentJrnRec = 0;
    LONG m_capConcurrentJrnSlp = 0;
    LONG m_capConcurrentRecSlp = 0;
    LONG m_capCoverSensor = 1;
    LONG m_capCharacterSetDevice = 10;
    LONG m_capCharacterSetReported = 0;
    LONG m_capTransaction = 1;
    std::u16string m_fontTypefaceList;
    LONG m_cartridgeNotify = 0;
    LONG m_device1[16] = {0, 0, 1, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    LONG m_device2[2] = {-1, -1};
    std::u16string m_characterSetList = u"437";
    std::vector<LONG> m_characterSetArray;   // items, then a terminating 0
    HANDLE m_stateEvent = nullptr;
    plat::RecursiveMutex m_lock;
    std::u16string m_deviceName;
    std::u16string m_internationalList;
    std::vector<LONG> m_internationalArray;
    LONG m_internationalCount = 0;
    std::u16string m_multilingualFontItems;
    LONG m_currentMultiByteCodePage = 932;
    LONG m_multilingual = 0;
    LONG m_fontCommandKind = 0;
    LONG m_thai1 = 0, m_thai2 = 0, m_thaiNumber = 0;   // 0x103F8, 0x103FA, 0x103F9
    std::u16string m_multilingualFontName;
    LONG m_externalFonts = 0;
    LONG m_externalFontCount = 0;
    LONG m_bitmapGradation = 0;
    LONG m_bitmapPrintingType = 0;
    LONG m_soundMelody = 0;
    LONG m_soundPatternCount = 0;
    std::vector<LONG> m_soundLengths;
    std::vector<LONG> m_soundIds;
    LONG m_slipOption = 0;        // 0x80012
    LONG m_slipPaperTypeOn = 0;   // 0x10400
    LONG m_slipPaperType = 2;     // 0x80013
    LONG m_option10401 = 0;
    LONG m_highQualityImage = 0;   // 0x10402
    LONG m_unicode = 0;
    LONG m_capConcurrentPageMode = 0;
    LONG m_pageModeStation = 0;
    LONG m_mapCharacterSet = 0;
    LONG m_capMapCharacterSet = 0;
    LONG m_portServiceInstalled;
};

}   // namespace printerkit
