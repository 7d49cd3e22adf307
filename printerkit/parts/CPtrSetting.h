// The setting part: per station it remembers the character and print settings the printer holds
// (as the owner recorded them after an output) and builds the command sequence that brings the
// printer to the wanted ones — every setting while nothing is known of a station, otherwise only
// what changed. Every byte comes from the command builder; a command the printer lacks comes back
// empty and is left out. The property store and the builder are reached through the owner's
// holders on every use, since the owner may replace them.
//
// One recursive lock guards the object for the whole of every operation; the builders run inside
// the hold of the operation that calls them. The lock is taken before the store's and builder's.
#pragma once

#include "platform/base/RecursiveMutex.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrThaiPrintAdjustment.h"
#include "printerkit/parts/CommandIds.h"
#include "printerkit/parts/PartHolders.h"

#include <memory>
#include <mutex>

namespace printerkit {

class CPtrSetting : public CPtrBaseSetting {
public:
    // ids: the command and property ids of the service the part runs in.
    CPtrSetting(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                const CommandIds& ids = kServiceACommandIds);
    ~CPtrSetting() override;
    CPtrSetting(const CPtrSetting&) = delete;
    CPtrSetting& operator=(const CPtrSetting&) = delete;

    void SetSentSettings(LONG station, LONG rotation, LONG lineStart, LONG characterSet, LONG letterQuality,
                         LONG font, LONG halfHeight, LONG lineSpacing) override;
    void SelectStation(LONG station) override;
    void SetSentFromProperties(const PTR_DATA_INFO& info) override;
    void InvalidateAll() override;
    CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                    LONG forceLineStart) override;
    CStringEx MakeSettingCommand(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeFullSettingCommand(LONG station, LONG rotation, LONG forceLineStart) override;
    LONG GetSentSettings(SettingValues* values) override;
    LONG GetSelectedStation() override;

    // The builders; only this object's operations call them, inside their lock.
    virtual CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart);
    virtual CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart);
    virtual CStringEx MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart);
    virtual CStringEx MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart);
    // Note the argument order: rotation first.
    virtual CStringEx MakeFontCommand(LONG rotation, LONG station, LONG font);

protected:
    // How a family's sequences differ from the common ones.
    struct Variant {
        // Line spacing from this Thai object instead of the station's property (null: the property).
        CPtrThaiPrintAdjustment* thai = nullptr;
        // Changed sets decide on command 32 by the property, then send the Thai value.
        bool compareSpacingByProperty = false;
        // The font as command 35 always, never the sideways slip's command 128.
        bool directFont = false;
        // Changed sets carry the font command whether or not the font changed.
        bool alwaysFont = false;
        // The slip's paper-type command closes full sets.
        bool slipPaperType = true;
        // Command 70 selects the slip's print face after the alignment step, sideways too.
        bool slipFace = false;
        // A family command (id, p1..p4) after command 51 in full sets and after command 50 when the
        // station changes; 0 for none.
        LONG modeCommand = 0;
        LONG modeArgs[4] = {-1, -1, -1, -1};
        // Station value that, at 1, asks every font command with font value 2; 0 for none.
        LONG fixedFontValue = 0;
    };

    CStringEx BuildFull(LONG station, LONG rotation, LONG forceLineStart, const Variant& v);
    CStringEx BuildChanged(LONG station, LONG rotation, LONG forceLineStart, const Variant& v);
    CStringEx BuildFor(LONG station, LONG rotation, LONG characterSet, LONG letterQuality, LONG font,
                       LONG halfHeight, LONG lineSpacing, LONG forceLineStart, const Variant& v);
    // The line-start command alone, for a call without a station.
    CStringEx LineStartOnly(LONG forceLineStart);

    CStringEx Command(LONG id, LONG station, LONG p1, LONG p2 = -1, LONG p3 = -1, LONG p4 = -1, LONG p5 = -1);
    // A raw value of the store: lines in dots.
    LONG Property(LONG id, LONG station);
    // 0 when a sideways font rule applies: the station's narrow font with letter-quality method 1 or 2.
    LONG FontAfterSidewaysRule(LONG station, LONG rotation, LONG font);
    static bool IsStation(LONG station) { return station >= 0 && station <= 2; }
    static bool IsSupportedRotation(LONG rotation);
    static LONG Normalised(LONG rotation);

    CPtrThaiPrintAdjustment* Thai() { return m_thai.get(); }
    plat::RecursiveMutex& Lock() { return m_lock; }
    bool NeedsFull(LONG station) const { return m_needFull[station] != 0; }

private:
    CStringEx FontCommand(LONG rotation, LONG station, LONG font, const Variant& v);
    // Command 102, and the code-table number it chose, when the set or its table changed.
    void AppendCharacterSet(CStringEx& out, LONG station, LONG characterSet, bool always);
    void NoteCodeTable(LONG characterSet);
    CStringEx WithLineStart(CStringEx body, LONG station, bool changed, LONG forceLineStart);
    CStringEx ModeCommand(LONG station, const Variant& v);

    const CommandIds m_ids;
    LONG m_needFull[3] = {1, 1, 1};
    LONG m_currentStation = -1;
    LONG m_lineStartNeeded = 0;
    LONG m_characterSet = 0;
    LONG m_codeTableNumber = -1;
    LONG m_rotation[3] = {1, 1, 1};
    LONG m_font[3] = {0, 0, 0};
    LONG m_halfHeight[3] = {0, 0, 0};
    LONG m_letterQuality[3] = {0, 0, 0};
    LONG m_lineSpacing[3] = {0, 0, 0};
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
    plat::RecursiveMutex m_lock;
    LONG m_selectedStation = -2;
    std::unique_ptr<CPtrThaiPrintAdjustment> m_thai;
};

}   // namespace printerkit
