#include "printerkit/parts/CPtrSetting.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using plat::opos::OPOS_E_ILLEGAL;
using plat::opos::OPOS_SUCCESS;

namespace {

constexpr LONG kSlip = 1;
constexpr LONG kNoSecondStationFull = -2;
constexpr LONG kNoSecondStationChanged = 50;

bool hasCodeTable(LONG characterSet) { return characterSet == 874 || characterSet == 1258; }
}   // namespace

CPtrSetting::CPtrSetting(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder, const CommandIds& ids)
    : m_ids(ids), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder),
      m_thai(std::make_unique<CPtrThaiPrintAdjustment>(propertyHolder, rcmdHolder))
{}

CPtrSetting::~CPtrSetting() = default;

// ------------------------------------------------------------------ helpers

CStringEx CPtrSetting::Command(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    CPtrCommonRcmd* rcmd = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return rcmd && id != kNoCommand ? rcmd->GetCommand(id, station, p1, p2, p3, p4, p5) : CStringEx();
}

LONG CPtrSetting::Property(LONG id, LONG station)
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

bool CPtrSetting::IsSupportedRotation(LONG rotation)
{
    return rotation == PtrRotation::Normal || rotation == PtrRotation::Rotate180 ||
        PtrRotation::isSideways(rotation);
}

LONG CPtrSetting::Normalised(LONG rotation)
{
    return PtrRotation::isSideways(rotation) ? PtrRotation::Normal : rotation;
}

LONG CPtrSetting::FontAfterSidewaysRule(LONG station, LONG rotation, LONG font)
{
    if (!PtrRotation::isSideways(rotation) || Property(stid::FontCharType, station) != 2) return font;
    const LONG method = Property(stid::Head, station);
    return (method == 1 || method == 2) ? 0 : font;
}

CStringEx CPtrSetting::FontCommand(LONG rotation, LONG station, LONG font, const Variant& v)
{
    if (v.fixedFontValue && Property(v.fixedFontValue, station) == 1) font = 2;
    return v.directFont ? Command(m_ids.font, station, font) : MakeFontCommand(rotation, station, font);
}

void CPtrSetting::NoteCodeTable(LONG characterSet)
{
    if (hasCodeTable(characterSet)) m_codeTableNumber = Property(pid::TableChoice, -1);
}

void CPtrSetting::AppendCharacterSet(CStringEx& out, LONG station, LONG characterSet, bool always)
{
    const bool needed = always || characterSet != m_characterSet ||
        (hasCodeTable(characterSet) && Property(pid::TableChoice, -1) != m_codeTableNumber);
    if (!needed) return;
    out.Append(Command(m_ids.characterSet, station, characterSet));
    NoteCodeTable(characterSet);
}

CStringEx CPtrSetting::WithLineStart(CStringEx body, LONG station, bool changed, LONG forceLineStart)
{
    if ((!changed && !forceLineStart) || !m_lineStartNeeded) return body;
    CStringEx out = Command(m_ids.lineStart, station, 1);
    out.Append(body);
    return out;
}

CStringEx CPtrSetting::ModeCommand(LONG station, const Variant& v)
{
    if (!v.modeCommand) return {};
    return Command(v.modeCommand, station, v.modeArgs[0], v.modeArgs[1], v.modeArgs[2], v.modeArgs[3]);
}

CStringEx CPtrSetting::LineStartOnly(LONG forceLineStart)
{
    return (forceLineStart && m_lineStartNeeded) ? Command(m_ids.lineStart, 0, 1) : CStringEx();
}

// ------------------------------------------------------------------ the three sequences

CStringEx CPtrSetting::BuildFull(LONG station, LONG rotation, LONG forceLineStart, const Variant& v)
{
    if (!IsSupportedRotation(rotation)) return {};
    const bool upright = !PtrRotation::isSideways(rotation);
    const LONG font = FontAfterSidewaysRule(station, rotation, Property(stid::FontIndex, station));
    const bool changed = station != m_currentStation || (upright && rotation != m_rotation[station]);
    const LONG spacing = v.thai ? v.thai->GetLineSpacing() : Property(m_ids.lineSpacingProperty, station);

    CStringEx out = Command(m_ids.printStation, station, kNoSecondStationFull);
    out.Append(Command(m_ids.settingStation, station, -1));
    out.Append(ModeCommand(station, v));
    if (upright) {
        out.Append(Command(m_ids.justification, station, -1));
        out.Append(Command(m_ids.leftMargin, station, 0));
        out.Append(Command(m_ids.upsideDown, station, rotation));
    }
    if (v.slipFace && station == kSlip) out.Append(Command(m_ids.slipFace, kSlip, 2));
    const LONG characterSet = Property(pid::CharacterSet, -1);
    out.Append(Command(m_ids.characterSet, station, characterSet));
    out.Append(FontCommand(rotation, station, font, v));
    out.Append(Command(m_ids.halfHeight, station, Property(stid::HalfLineHeight, station)));
    out.Append(Command(m_ids.letterQuality, station, Property(m_ids.letterQualityProperty, station)));
    out.Append(Command(m_ids.lineSpacing, station, spacing, upright ? 1 : 0));
    out.Append(Command(m_ids.colour, station, 0));
    NoteCodeTable(characterSet);
    if (v.slipPaperType && station == kSlip && Property(pid::SlipPaperOption, -1) == 1)
        out.Append(Command(m_ids.slipPaperType, station, Property(pid::SlipPaperType, -1)));
    return WithLineStart(std::move(out), station, changed, forceLineStart);
}

CStringEx CPtrSetting::BuildChanged(LONG station, LONG rotation, LONG forceLineStart, const Variant& v)
{
    if (!IsSupportedRotation(rotation)) return {};
    const bool upright = !PtrRotation::isSideways(rotation);
    const LONG font = FontAfterSidewaysRule(station, rotation, Property(stid::FontIndex, station));
    bool changed = false;
    const bool stationChanged = station != m_currentStation;

    CStringEx out;
    if (stationChanged) {
        out.Append(Command(m_ids.printStation, station, kNoSecondStationChanged));
        out.Append(ModeCommand(station, v));
        changed = true;
    }
    if (upright && rotation != m_rotation[station]) {
        out.Append(Command(m_ids.upsideDown, station, rotation));
        changed = true;
    }
    AppendCharacterSet(out, station, Property(pid::CharacterSet, -1), false);
    if (v.alwaysFont || font != m_font[station]) out.Append(FontCommand(rotation, station, font, v));
    const LONG halfHeight = Property(stid::HalfLineHeight, station);
    if (halfHeight != m_halfHeight[station]) out.Append(Command(m_ids.halfHeight, station, halfHeight));
    const LONG quality = Property(m_ids.letterQualityProperty, station);
    if (quality != m_letterQuality[station]) out.Append(Command(m_ids.letterQuality, station, quality));

    const LONG property = Property(m_ids.lineSpacingProperty, station);
    const LONG spacing = v.thai ? v.thai->GetLineSpacing() : property;
    const LONG compared = v.compareSpacingByProperty ? property : spacing;
    CStringEx front;
    if (compared != m_lineSpacing[station]) {
        out.Append(Command(m_ids.lineSpacing, station, spacing, upright ? 1 : 0));
        front = Command(m_ids.settingStation, station, -1);
    } else if (stationChanged) {
        front = Command(m_ids.settingStation, station, -1);
    }
    front.Append(out);
    return WithLineStart(std::move(front), station, changed, forceLineStart);
}

CStringEx CPtrSetting::BuildFor(LONG station, LONG rotation, LONG characterSet, LONG letterQuality, LONG font,
                                LONG halfHeight, LONG lineSpacing, LONG forceLineStart, const Variant& v)
{
    if (!IsStation(station) || (rotation != PtrRotation::Normal && rotation != PtrRotation::Rotate180))
        return {};
    const bool changed = station != m_currentStation || rotation != m_rotation[station];
    CStringEx out;
    if (m_needFull[station]) {
        out = Command(m_ids.printStation, station, kNoSecondStationChanged);
        out.Append(Command(m_ids.settingStation, station, -1));
        out.Append(ModeCommand(station, v));
        out.Append(Command(m_ids.justification, station, -1));
        out.Append(Command(m_ids.leftMargin, station, 0));
        out.Append(Command(m_ids.upsideDown, station, rotation));
        if (v.slipFace && station == kSlip) out.Append(Command(m_ids.slipFace, kSlip, 2));
        out.Append(Command(m_ids.characterSet, station, characterSet));
        out.Append(FontCommand(rotation, station, font, v));
        out.Append(Command(m_ids.halfHeight, station, halfHeight));
        out.Append(Command(m_ids.letterQuality, station, letterQuality));
        out.Append(Command(m_ids.lineSpacing, station, lineSpacing, 1));
        out.Append(Command(m_ids.colour, station, 0));
        NoteCodeTable(characterSet);
        if (v.slipPaperType && station == kSlip && Property(pid::SlipPaperOption, -1) == 1)
            out.Append(Command(m_ids.slipPaperType, station, Property(pid::SlipPaperType, -1)));
        return WithLineStart(std::move(out), station, changed, forceLineStart);
    }

    const bool stationChanged = station != m_currentStation;
    if (stationChanged) {
        out.Append(Command(m_ids.printStation, station, kNoSecondStationChanged));
        out.Append(ModeCommand(station, v));
    }
    if (rotation != m_rotation[station]) out.Append(Command(m_ids.upsideDown, station, rotation));
    AppendCharacterSet(out, station, characterSet, false);
    if (v.alwaysFont || font != m_font[station]) out.Append(FontCommand(rotation, station, font, v));
    if (halfHeight != m_halfHeight[station]) out.Append(Command(m_ids.halfHeight, station, halfHeight));
    if (letterQuality != m_letterQuality[station])
        out.Append(Command(m_ids.letterQuality, station, letterQuality));
    CStringEx front;
    if (lineSpacing != m_lineSpacing[station]) {
        out.Append(Command(m_ids.lineSpacing, station, lineSpacing, 1));
        front = Command(m_ids.settingStation, station, -1);
    } else if (stationChanged) {
        front = Command(m_ids.settingStation, station, -1);
    }
    front.Append(out);
    return WithLineStart(std::move(front), station, changed, forceLineStart);
}

// ------------------------------------------------------------------ builders

CStringEx CPtrSetting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    if (m_thai->IsActive()) return MakeAllSettingsThai(station, rotation, forceLineStart);
    return BuildFull(station, rotation, forceLineStart, Variant{});
}

CStringEx CPtrSetting::MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    if (m_thai->IsActive()) return MakeChangedSettingsThai(station, rotation, forceLineStart);
    return BuildChanged(station, rotation, forceLineStart, Variant{});
}

CStringEx CPtrSetting::MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    Variant v;
    v.thai = m_thai.get();
    return BuildFull(station, rotation, forceLineStart, v);
}

CStringEx CPtrSetting::MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    Variant v;
    v.thai = m_thai.get();
    return BuildChanged(station, rotation, forceLineStart, v);
}

CStringEx CPtrSetting::MakeFontCommand(LONG rotation, LONG station, LONG font)
{
    const bool sidewaysSlip =
        station == kSlip && PtrRotation::isSideways(rotation) && Property(stid::SlipRotateFont, kSlip) != 0;
    return Command(sidewaysSlip ? m_ids.sidewaysSlipFont : m_ids.font, station, font);
}

// ------------------------------------------------------------------ operations

void CPtrSetting::SetSentSettings(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                  LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing)
{
    std::lock_guard l(m_lock);
    m_lineStartNeeded = lineStart;
    if (!IsStation(station)) return;
    font = FontAfterSidewaysRule(station, rotation, font);
    SelectStation(station);
    m_characterSet = characterSet;
    m_rotation[station] = Normalised(rotation);
    m_font[station] = font;
    m_halfHeight[station] = halfHeight;
    m_letterQuality[station] = letterQuality;
    m_lineSpacing[station] = lineSpacing;
    m_needFull[station] = 0;
}

void CPtrSetting::SelectStation(LONG station)
{
    std::lock_guard l(m_lock);
    if (!IsStation(station)) return;
    if (station != m_currentStation)
        for (LONG s = 0; s < 3; ++s)
            if (s != station) m_needFull[s] = 1;
    m_currentStation = station;
    m_selectedStation = station;
}

void CPtrSetting::SetSentFromProperties(const PTR_DATA_INFO& info)
{
    std::lock_guard l(m_lock);
    m_lineStartNeeded = (info.Control & PtrControl::EndsLine) ? 0 : 1;
    const LONG station = info.Station;
    if (!(info.Options & PtrOption::Settings) || !IsStation(station)) return;
    const LONG font = FontAfterSidewaysRule(station, info.Rotation, Property(stid::FontIndex, station));
    SelectStation(station);
    m_characterSet = Property(pid::CharacterSet, -1);
    m_rotation[station] = Normalised(info.Rotation);
    m_font[station] = font;
    m_halfHeight[station] = Property(stid::HalfLineHeight, station);
    m_letterQuality[station] = Property(m_ids.letterQualityProperty, station);
    m_lineSpacing[station] = Property(m_ids.lineSpacingProperty, station);
    m_needFull[station] = 0;
}

void CPtrSetting::InvalidateAll()
{
    std::lock_guard l(m_lock);
    for (LONG& n : m_needFull) n = 1;
}

CStringEx CPtrSetting::MakeSettingCommandFor(LONG station, LONG rotation, LONG, LONG characterSet,
                                             LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                             LONG forceLineStart)
{
    std::lock_guard l(m_lock);
    return BuildFor(station, rotation, characterSet, letterQuality, font, halfHeight, lineSpacing,
                    forceLineStart, Variant{});
}

CStringEx CPtrSetting::MakeSettingCommand(LONG station, LONG rotation, LONG forceLineStart)
{
    std::lock_guard l(m_lock);
    if (!IsStation(station)) return LineStartOnly(forceLineStart);
    return m_needFull[station] ? MakeAllSettings(station, rotation, forceLineStart)
                               : MakeChangedSettings(station, rotation, forceLineStart);
}

CStringEx CPtrSetting::MakeFullSettingCommand(LONG station, LONG rotation, LONG forceLineStart)
{
    std::lock_guard l(m_lock);
    if (!IsStation(station)) return LineStartOnly(forceLineStart);
    return MakeAllSettings(station, rotation, forceLineStart);
}

LONG CPtrSetting::GetSentSettings(SettingValues* values)
{
    std::lock_guard l(m_lock);
    const LONG s = m_currentStation;
    if (values) {
        *values = SettingValues{};
        values->Station = s;
        values->LineStart = m_lineStartNeeded;
        values->CharacterSet = m_characterSet;
        if (IsStation(s)) {
            values->Rotation = m_rotation[s];
            values->LetterQuality = m_letterQuality[s];
            values->Font = m_font[s];
            values->HalfHeight = m_halfHeight[s];
            values->LineSpacing = m_lineSpacing[s];
        }
    }
    return (IsStation(s) && !m_needFull[s]) ? OPOS_SUCCESS : OPOS_E_ILLEGAL;
}

LONG CPtrSetting::GetSelectedStation()
{
    std::lock_guard l(m_lock);
    return m_selectedStation;
}

}   // namespace printerkit
