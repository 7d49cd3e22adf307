#include "pages/CustDisplayPage/KDDrivers.h"

#include "pagekit/FrameworkUtil.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"

#include <cstdio>

namespace kdpage {

namespace {
constexpr const char* kLevelTexts[] = {"", "20", "40", "60", "100"};
constexpr int kLevels = 4;
}   // namespace

int BrightnessFromText(const std::string& text)
{
    for (int level = 1; level <= kLevels; ++level)
        if (text == kLevelTexts[level]) return level;
    return 0;
}

std::string BrightnessText(int level) { return level >= 1 && level <= kLevels ? kLevelTexts[level] : ""; }

BYTE SwitchByte(const MemorySwitchRecord& record)
{
    int value = 0;
    for (int i = 0; i < 8; ++i)
        if (record.bits[i] == 1) value |= 1 << i;
    return static_cast<BYTE>(value);
}

void SetSwitchByte(MemorySwitchRecord& record, BYTE value)
{
    for (int i = 0; i < 8; ++i) record.bits[i] = static_cast<BYTE>((value >> i) & 1);
}

std::string SwitchText(const MemorySwitchRecord& record)
{
    std::string text;
    for (int i = 7; i >= 0; --i) text += record.bits[i] == 1 ? '1' : '0';
    return text;
}

void SetSwitchFromText(MemorySwitchRecord& record, const std::string& text)
{
    for (int place = 0; place < 8; ++place)
        record.bits[7 - place] = place < static_cast<int>(text.size()) && text[static_cast<size_t>(place)] == '1';
}

std::string SwitchKey(int number) { return "Setting/KD/MSW" + std::to_string(number); }

}   // namespace kdpage

using namespace kdpage;

namespace {

constexpr int kOk = 1;

bool modelHas(IModelInfoManager* model, const char* key)
{
    char value[32] = {};
    return model && model->GetByPathA(key, value, sizeof value, nullptr, 0);
}

int readText(IDeviceInfoManager* info, const std::string& key, std::string& text)
{
    IDeviceJsonParser* parser = nullptr;
    if (!info || info->GetJOSNParser(0, &parser) != kOk || !parser) return kEngineBadArgument;
    return pagekit::ParserGetText(parser, key, text);
}

}   // namespace

// ---- CBacklightListItem ----

bool CBacklightListItem::Create(int id, CWnd* list, const CLangResMgr& texts)
{
    m_zeroText.clear();
    m_unitText.clear();
    LookupLangText(texts.m_mapStr, id + 1, &m_zeroText);
    LookupLangText(texts.m_mapStr, id + 2, &m_unitText);
    return CSpinEditListItem::Create(id, list, texts);
}

bool CBacklightListItem::GetText(int kind, std::u16string& text)
{
    if (kind != kValueText) return CSpinEditListItem::GetText(kind, text);
    if (m_nValue == 0) {
        text = m_zeroText;
        return true;
    }
    text = plat::toUtf16(std::to_string(m_nValue)) + u" " + m_unitText;
    return true;
}

// ---- CKDQ64 ----

CKDQ64::CKDQ64()
{
    for (BYTE number : kSwitches) m_current.push_back(MemorySwitchRecord{number, {0, 0, 0, 0, 0, 0, 0, 0}});
    m_items = {&m_backlight, &m_rows[0], &m_rows[1], &m_rows[2], &m_rows[3]};
}

void CKDQ64::Init(const KDFaces& faces, const CLangResMgr& texts, CWnd* list)
{
    m_faces = faces;
    const int ids[5] = {IDC_ROW_BACKLIGHT, IDC_ROW_SWITCH10, IDC_ROW_SWITCH11, IDC_ROW_BRIGHTNESS, IDC_ROW_SWITCH14};
    m_items.clear();
    for (size_t i = 0; i < 5; ++i) {
        IListItem* row = i == 0 ? static_cast<IListItem*>(&m_backlight) : &m_rows[i - 1];
        if (list) {
            if (i == 0)
                m_backlight.Create(ids[i], list, texts);
            else
                m_rows[i - 1].Create(ids[i], list, texts);
        }
        row->SetValue(SwitchByte(m_current[i]));
        m_items.push_back(row);
    }
    m_bSwitches = modelHas(faces.model, "KD/MSW/Support");
    m_bDirect = modelHas(faces.model, "KD/Direct/Support");
    m_bJson = modelHas(faces.model, "KD/JSON/Support");
}

bool CKDQ64::IsChanged()
{
    // Before a read, load or build there is nothing saved to differ from.
    if (m_saved.size() != m_current.size()) return false;
    for (size_t i = 0; i < m_current.size(); ++i)
        if (SwitchByte(m_current[i]) != SwitchByte(m_saved[i])) return true;
    return false;
}

int CKDQ64::Read()
{
    if (!m_bSwitches) return Load();
    if (!m_faces.memorySwitch) return kEngineNone;
    for (MemorySwitchRecord& record : m_current) {
        BYTE bits[8] = {};
        const int r = m_faces.memorySwitch->Get(record.number, bits);
        if (r != kOk) return r;
        for (int i = 0; i < 8; ++i) record.bits[i] = bits[i] == 1;
    }
    m_saved = m_current;
    return kOk;
}

int CKDQ64::Load()
{
    if (!m_bJson) return kOk;
    for (MemorySwitchRecord& record : m_current) {
        std::string text;
        if (readText(m_faces.deviceInfo, SwitchKey(record.number), text) == kOk && !text.empty())
            SetSwitchFromText(record, text);
    }
    return kOk;
}

int CKDQ64::Build(int kind)
{
    if (!m_bJson) return kOk;
    const int level = SwitchByte(m_current[3]);
    pagekit::SetDeviceJsonText(m_faces.deviceInfo, kind, kBrightnessKey, BrightnessText(level));
    for (const MemorySwitchRecord& record : m_current)
        pagekit::SetDeviceJsonText(m_faces.deviceInfo, kind, SwitchKey(record.number), SwitchText(record));
    m_saved = m_current;
    return kOk;
}

void CKDQ64::ShowValues()
{
    for (size_t i = 0; i < m_items.size() && i < m_current.size(); ++i) m_items[i]->SetValue(SwitchByte(m_current[i]));
}

void CKDQ64::CollectValues()
{
    for (size_t i = 0; i < m_items.size() && i < m_current.size(); ++i)
        SetSwitchByte(m_current[i], static_cast<BYTE>(m_items[i]->GetValue()));
}

int CKDQ64::WriteDirect()
{
    if (!m_bDirect) return kOk;
    if (!m_faces.display) return kEngineNone;
    // A display that does not enter its setting mode is not written: that is the result.
    int result = m_faces.display->ModeIn();
    if (result == kOk)
        result = m_faces.display->SetMemorySwitch(reinterpret_cast<const BYTE*>(m_current.data()),
                                                  static_cast<int>(m_current.size()));
    m_faces.display->ModeOut();
    Sleep(kAfterDirectWriteMs);
    return result;
}

int CKDQ64::WriteMemorySwitches()
{
    if (!m_bSwitches) return kOk;
    if (!m_faces.memorySwitch) return kEngineNone;
    if (int r = m_faces.memorySwitch->Set(m_current.data(), static_cast<int>(m_current.size())); r != kOk) return r;
    // The printer restarts its switches: the write counts once every switch reads back as written.
    const DWORD start = GetTickCount();
    for (;;) {
        bool same = true;
        int r = kOk;
        for (const MemorySwitchRecord& record : m_current) {
            BYTE bits[8] = {};
            r = m_faces.memorySwitch->Get(record.number, bits);
            if (r != kOk) break;
            for (int i = 0; i < 8; ++i) same = same && (bits[i] == 1) == (record.bits[i] == 1);
            if (!same) break;
        }
        if (r == kOk && same) return kOk;
        if (GetTickCount() - start >= kReadBackLimitMs) return kReadBackFailed;
        Sleep(kReadBackPollMs);
    }
}

int CKDQ64::GetCommand(std::vector<BYTE>& out)
{
    out.clear();
    if (!m_bSwitches) return kNoDriverFunction;
    if (!m_faces.memorySwitch) return kEngineNone;
    out.resize(kSwitchCommandSize);
    DWORD size = kSwitchCommandSize;
    const int r = m_faces.memorySwitch->GetCommand(kSwitchCommandKind, m_current.data(),
                                                   static_cast<int>(m_current.size()), out.data(), &size);
    out.resize(r == kOk && size <= kSwitchCommandSize ? size : 0);
    return r;
}

// ---- CKDQSerial ----

void CKDQSerial::Init(const KDFaces& faces, const CLangResMgr& texts, CWnd* list)
{
    m_faces = faces;
    if (list) m_row.Create(IDC_ROW_BRIGHTNESS, list, texts);
    m_row.SetValue(m_current);
    m_items = {&m_row};
}

int CKDQSerial::Load()
{
    std::string text;
    if (readText(m_faces.deviceInfo, kBrightnessKey, text) == kOk) m_current = m_saved = BrightnessFromText(text);
    return kOk;
}

int CKDQSerial::Build(int kind)
{
    pagekit::SetDeviceJsonText(m_faces.deviceInfo, kind, kBrightnessKey, BrightnessText(m_current));
    m_saved = m_current;
    return kOk;
}

// ---- CKDAgent ----

std::string CKDAgent::GetDisplayName()
{
    std::string name;
    if (readText(m_faces.deviceInfo, kDisplayNameKey, name) != kOk) name.clear();
    return name;
}

IKD* CKDAgent::SelectDriver()
{
    const std::string name = GetDisplayName();
    if (!name.empty() && name == m_model.GetName()) return &m_model;
    return m_bSerialAllowed ? static_cast<IKD*>(&m_serial) : nullptr;
}

int CKDAgent::WaitDisplayIdle()
{
    if (!m_faces.display) return kEngineBadArgument;
    const DWORD start = GetTickCount();
    for (;;) {
        int status = 0;
        const int r = m_faces.display->GetStatus(&status);
        if (r != kOk || status == 0) return r;
        if (GetTickCount() - start >= kIdleLimitMs) return kIdleTimedOut;
        Sleep(kIdlePollMs);
    }
}
