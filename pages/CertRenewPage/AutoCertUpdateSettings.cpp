#include "pages/CertRenewPage/AutoCertUpdateSettings.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <cstdio>

namespace certrenewpage {

namespace {

// Leading digits of a text as a number (at most three are read); -1 without any.
int leadingNumber(const std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos || text[i] < '0' || text[i] > '9') return -1;
    int n = 0;
    for (int digits = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3; ++i, ++digits)
        n = n * 10 + (text[i] - '0');
    return n;
}

}   // namespace

int EnableValue(const std::string* text)
{
    if (!text) return 0;
    if (plat::equalsNoCase(*text, "Enable")) return 1;
    if (plat::equalsNoCase(*text, "Disable")) return 0;
    return -1;
}

void LoadAutoCertUpdate(const pagekit::JsonParserRef* data, AutoCertUpdateSettings& out)
{
    out = AutoCertUpdateSettings{};
    if (!data) return;
    std::string text;
    out.autoUpdate = EnableValue(data->GetText(kValidityKey, text) == pagekit::util::Ok ? &text : nullptr);
    out.updateTimeSelect =
        EnableValue(data->GetText(kTimeSelectKey, text) == pagekit::util::Ok ? &text : nullptr);
    if (data->GetText(kTimeKey, text) == pagekit::util::Ok) {
        out.updateTime = text;
        out.timeKnown = true;
    }
}

int StoreAutoCertUpdate(const AutoCertUpdateSettings& record, IDeviceInfoManager* manager, int kind)
{
    if (!manager) return pagekit::util::NoParser;
    int r = pagekit::util::Ok;
    if (record.autoUpdate != -1)
        r = pagekit::SetDeviceJsonText(manager, kind, kValidityKey,
                                       pagekit::EnableValueToText(record.autoUpdate));
    if (r != pagekit::util::Ok || record.autoUpdate != 1) return r;
    if (record.updateTimeSelect != -1)
        r = pagekit::SetDeviceJsonText(manager, kind, kTimeSelectKey,
                                       pagekit::EnableValueToText(record.updateTimeSelect));
    if (r == pagekit::util::Ok && record.timeKnown)
        r = pagekit::SetDeviceJsonText(manager, kind, kTimeKey, record.updateTime);
    return r;
}

bool IsModified(const AutoCertUpdateSettings& current, const AutoCertUpdateSettings& saved)
{
    if (current.autoUpdate != saved.autoUpdate) return true;
    if (current.autoUpdate != 1) return false;
    return current.updateTimeSelect != saved.updateTimeSelect || current.updateTime != saved.updateTime;
}

std::string FormatTime(int hour, int minute)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::clamp(hour, 0, kMaxHour),
                  std::clamp(minute, 0, kMaxMinute));
    return text;
}

void SplitTime(const std::string& text, int& hour, int& minute)
{
    hour = minute = 0;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    const int h = leadingNumber(text.substr(0, colon)), m = leadingNumber(text.substr(colon + 1));
    if (h < 0 || m < 0) return;
    hour = std::min(h, kMaxHour);
    minute = std::min(m, kMaxMinute);
}

int SwitchesUpdateOn(const AutoCertUpdateSettings& current, int printerAutoUpdate)
{
    return current.autoUpdate == 1 && printerAutoUpdate != 1 ? 1 : 0;
}

}   // namespace certrenewpage
