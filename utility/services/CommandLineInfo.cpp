#include "utility/services/CommandLineInfo.h"

#include <algorithm>
#include <string_view>

namespace {

bool startsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

int launchSourceOf(std::u16string_view word)
{
    struct Row {
        std::u16string_view word;
        int source;
    };
    static constexpr Row rows[] = {
        {u"ZRW", cmdline::kSourceZrw},
        {u"OPOS", cmdline::kSourceOpos},
        {u"DuziruVirovi", cmdline::kSourceDuziruVirovi},
        {u"DiziRudovov", cmdline::kSourceDiziRudovov},
    };
    for (const Row& row : rows)
        if (row.word == word) return row.source;
    return cmdline::kSourceNone;
}

}   // namespace

void CExtCommandLineInfo::parseMode(const std::u16string& value)
{
    // Order matters: "FCERT" before "F", the whole ZRW words before anything else.
    struct Row {
        std::u16string_view word;
        bool whole;
        int mode;
        std::u16string CExtCommandLineInfo::*rest;
    };
    static const Row rows[] = {
        {u"ZRW5_LOGO", true, cmdline::kModeZrw5Logo, nullptr},
        {u"ZRW5", true, cmdline::kModeZrw5, nullptr},
        {u"FCERT", false, cmdline::kModeFileCert, &CExtCommandLineInfo::m_strModeFile},
        {u"L", false, cmdline::kModeL, nullptr},
        {u"S", false, cmdline::kModeS, nullptr},
        {u"R", false, cmdline::kModeRemote, nullptr},
        {u"F", false, cmdline::kModeFile, &CExtCommandLineInfo::m_strModeFile},
        {u"C", false, cmdline::kModeDescriptionFile, &CExtCommandLineInfo::m_strModeC},
    };
    for (const Row& row : rows) {
        if (row.whole ? value != row.word : !startsWith(value, row.word)) continue;
        if (row.rest) {
            std::u16string rest = value.substr(row.word.size());
            if (row.rest == &CExtCommandLineInfo::m_strModeFile && rest.size() > kMaxModeFilePath) return;
            this->*row.rest = std::move(rest);
        }
        m_nRunMode = row.mode;
        return;
    }
    m_nRunMode = cmdline::kModeNormal;
}

void CExtCommandLineInfo::ParseParam(LPCWSTR param, BOOL isFlag, BOOL)
{
    if (!isFlag || !param || !*param) return;
    const char16_t letter = param[0];
    const std::u16string value(param + 1);
    auto setText = [&](std::u16string& field) {
        if (value.size() <= kMaxText) field = value;
    };
    switch (letter) {
    case u'm': parseMode(value); break;
    case u'p': setText(m_strPort); break;
    case u'q': setText(m_strQueue); break;
    case u'r': setText(m_strRemotePort); break;
    case u'd': m_nLaunchSource = launchSourceOf(value); break;
    case u'b':
        if (startsWith(value, u"M")) m_bNoSingleInstance = 1;
        break;
    case u'n':
        if (startsWith(value, u"M")) m_strModelName = value.substr(1);
        break;
    default: break;
    }
}

void CExtCommandLineInfo::ParseArguments(const std::vector<std::u16string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::u16string& a = args[i];
        const bool flag = !a.empty() && (a[0] == u'/' || a[0] == u'-');
        ParseParam(flag ? a.c_str() + 1 : a.c_str(), flag, i + 1 == args.size());
    }
}

bool CExtCommandLineInfo::GetValue(int id, char16_t* buffer, unsigned* length)
{
    if (!length) return false;
    if (buffer) std::fill(buffer, buffer + *length, u'\0');
    const std::u16string* value = nullptr;
    switch (id) {
    case cmdline::kModeFilePath: value = &m_strModeFile; break;
    case cmdline::kPort: value = &m_strPort; break;
    case cmdline::kQueue: value = &m_strQueue; break;
    case cmdline::kModelName: value = &m_strModelName; break;
    default: return false;
    }
    if (id != cmdline::kQueue && value->empty()) return false;
    bool copied = false;
    if (buffer && value->size() < *length) {
        std::copy(value->begin(), value->end(), buffer);
        buffer[value->size()] = u'\0';
        copied = true;
    }
    *length = static_cast<unsigned>(value->size() + 1);
    return copied;
}
