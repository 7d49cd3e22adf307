#include "pages/common/DeviceIdManager.h"

#include "pagekit/FrameworkUtil.h"
#include "platform/base/Strings.h"
#include "platform/ui/ControlState.h"
#include "platform/window/Window.h"
#include "utility/include/IEngineManagerFaces.h"

#include <algorithm>

namespace netpages {

namespace {

int clampSlot(int n) { return std::clamp(n, 0, kDeviceListSlots); }

bool isIdPunctuation(UINT ch) { return ch == '-' || ch == '.' || ch == '_'; }

}   // namespace

std::string PrinterDeviceIdKey(int n)
{
    return "Setting/PrinterList/Printer" + std::to_string(n) + "/DeviceID";
}

std::string KeyInputDeviceIdKey(int n)
{
    return "Setting/KeyInputDeviceList/KeyInputDevice" + std::to_string(clampSlot(n)) + "/DeviceID";
}

std::string SerialDeviceIdKey(int n)
{
    return "Setting/SerialCommunicationDeviceList/SerialCommunicationDevice" + std::to_string(clampSlot(n)) +
        "/DeviceID";
}

bool CDeviceIDManager::ReadId(const std::string& key, std::string& id) const
{
    return m_reader && pagekit::GetDeviceJsonText(m_reader, key, id) == 1 && !id.empty();
}

void CDeviceIDManager::CollectPrinterIds(std::vector<std::string>& ids) const
{
    ids.clear();
    bool found = false;
    std::string id;
    for (int n = 1; ReadId(PrinterDeviceIdKey(n), id); ++n) {
        if (id == kLocalPrinterId) found = true;
        ids.push_back(id);
    }
    if (!found) ids.insert(ids.begin(), kLocalPrinterId);
}

void CDeviceIDManager::CollectList(std::string (*key)(int), std::vector<std::string>& ids) const
{
    ids.clear();
    std::string id;
    for (int n = 1; n <= kDeviceListSlots && ReadId(key(n), id); ++n) ids.push_back(id);
}

void CDeviceIDManager::CollectKeyInputDeviceIds(std::vector<std::string>& ids) const
{
    CollectList(KeyInputDeviceIdKey, ids);
}

void CDeviceIDManager::CollectSerialDeviceIds(std::vector<std::string>& ids) const
{
    CollectList(SerialDeviceIdKey, ids);
}

void CDeviceIDManager::CollectDeviceIds(int selection, std::vector<std::string>& ids) const
{
    ids.push_back(kLocalDisplayId);
    std::vector<std::string> part;
    if (selection & kDeviceIdPrinters) {
        CollectPrinterIds(part);
        ids.insert(ids.end(), part.begin(), part.end());
    }
    if (selection & kDeviceIdKeyInputDevices) {
        CollectKeyInputDeviceIds(part);
        ids.insert(ids.end(), part.begin(), part.end());
    }
    if (selection & kDeviceIdSerialDevices) {
        CollectSerialDeviceIds(part);
        ids.insert(ids.end(), part.begin(), part.end());
    }
}

bool CDeviceIDManager::IsUniqueId(int selection, const std::string& candidate,
                                  const std::vector<std::string>* extra) const
{
    std::vector<std::string> ids;
    CollectDeviceIds(selection, ids);
    if (extra) ids.insert(ids.end(), extra->begin(), extra->end());
    return std::find(ids.begin(), ids.end(), candidate) == ids.end();
}

std::string CDeviceIDManager::MakeUniqueId(const std::string& prefix,
                                           const std::vector<std::string>* extra) const
{
    // Gathered once: the settings do not change between the candidates.
    std::vector<std::string> ids;
    CollectDeviceIds(kDeviceIdAll, ids);
    if (extra) ids.insert(ids.end(), extra->begin(), extra->end());
    for (unsigned long long n = 1;; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (std::find(ids.begin(), ids.end(), candidate) == ids.end()) return candidate;
    }
}

// ---- CEditDeviceId ----

CEditDeviceId::CEditDeviceId()
{
    m_dwInputMask = kExEditDigits | kExEditUpper | kExEditLower;
    m_nMinLength = -1;
    m_nMaxLength = kDeviceIdMaxLength;
}

bool CEditDeviceId::IsIdText(const std::u16string& text) { return !text.empty() && text != u"local_display"; }

BOOL CEditDeviceId::IsInputValid() { return m_hWnd && IsIdText(plat::win::windowText(m_hWnd)); }

BOOL CEditDeviceId::IsCharRejected(UINT ch, UINT repeat, UINT flags)
{
    if (isIdPunctuation(ch)) return FALSE;
    // The base lets a minus through as the digits' rule has it; here it always passes (above).
    return CExEdit::IsCharRejected(ch, repeat, flags);
}

BOOL CEditDeviceId::IsTextAccepted(const char* text)
{
    if (!text) return TRUE;
    for (const char* p = text; *p; ++p)
        if (IsCharRejected(static_cast<unsigned char>(*p), 1, 0)) return FALSE;
    return TRUE;
}

void CEditDeviceId::OnPaste()
{
    // As typed: a paste holding any refused character is refused whole; a minus may stand anywhere.
    std::u16string clip = plat::ui::clipboardText();
    if (clip.empty()) return;
    const std::string bytes = plat::encode(CP_ACP, clip);
    if (!IsTextAccepted(bytes.c_str())) return;
    ReplaceSel(plat::decode(CP_ACP, bytes).c_str(), FALSE);
}

}   // namespace netpages
