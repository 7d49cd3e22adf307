// An unzip library whose version record the test sets; it extracts nothing and answers 0.
#include "outside/UnZip/UnZip.h"

#define DOUBLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Starts with its true size as the length. UnZipDouble_Set changes four fields and leaves the rest
// as they are here.
UzpVersionRecord g_record = {sizeof(UzpVersionRecord), 0, {6, 0, 0, 0}, "", {1, 2, 13, 0}, {6, 0, 0, 0}};
int g_calls = 0;
}   // namespace

DOUBLE_EXPORT void UnZipDouble_Set(std::uint32_t length, std::uint8_t major, std::uint8_t apiMajor,
                                   std::uint8_t apiMinor)
{
    // UzpVersion hands out this same record, so a caller that kept the pointer sees the new values
    // too.
    g_record.length = length;
    g_record.unzip.major = major;
    g_record.apiMinimum.major = apiMajor;
    g_record.apiMinimum.minor = apiMinor;
}
DOUBLE_EXPORT int UnZipDouble_Calls() { return g_calls; }
DOUBLE_EXPORT const UzpVersionRecord* UzpVersion() { return &g_record; }
DOUBLE_EXPORT int Wiz_SingleEntryUnzip(int, char**, int, char**, const UzpOptions*, const UzpCallbacks*)
{
    // Counts the call and ignores its arguments, so a test can tell whether extraction was
    // attempted.
    return ++g_calls, 0;
}
