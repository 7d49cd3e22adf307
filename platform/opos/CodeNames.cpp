#include "platform/opos/CodeNames.h"

#include "platform/opos/OposConstants.h"

#include "platform/base/Strings.h"

#include <span>

namespace plat::opos {

namespace {

struct CodeName {
    LONG code;
    const char* name;
};

// Each row takes its number from the constant it names, so that a number is defined once.
// clang-format off
#define POS_CODE_NAME(code) {code, #code}
// clang-format on

constexpr CodeName kResultCodes[] = {
    POS_CODE_NAME(OPOS_SUCCESS),      POS_CODE_NAME(OPOS_E_CLOSED),     POS_CODE_NAME(OPOS_E_CLAIMED),
    POS_CODE_NAME(OPOS_E_NOTCLAIMED), POS_CODE_NAME(OPOS_E_NOSERVICE),  POS_CODE_NAME(OPOS_E_DISABLED),
    POS_CODE_NAME(OPOS_E_ILLEGAL),    POS_CODE_NAME(OPOS_E_NOHARDWARE), POS_CODE_NAME(OPOS_E_OFFLINE),
    POS_CODE_NAME(OPOS_E_NOEXIST),    POS_CODE_NAME(OPOS_E_EXISTS),     POS_CODE_NAME(OPOS_E_FAILURE),
    POS_CODE_NAME(OPOS_E_TIMEOUT),    POS_CODE_NAME(OPOS_E_BUSY),       POS_CODE_NAME(OPOS_E_EXTENDED),
};

// With OPOS_E_EXTENDED, by category.
constexpr CodeName kPrinterExtended[] = {
    POS_CODE_NAME(OPOS_EPTR_COVER_OPEN),
    POS_CODE_NAME(OPOS_EPTR_JRN_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_REC_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_SLP_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_SLP_FORM),
    POS_CODE_NAME(OPOS_EPTR_TOOBIG),
    POS_CODE_NAME(OPOS_EPTR_BADFORMAT),
    POS_CODE_NAME(OPOS_EPTR_JRN_CARTRIDGE_REMOVED),
    POS_CODE_NAME(OPOS_EPTR_JRN_CARTRIDGE_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_JRN_HEAD_CLEANING),
    POS_CODE_NAME(OPOS_EPTR_REC_CARTRIDGE_REMOVED),
    POS_CODE_NAME(OPOS_EPTR_REC_CARTRIDGE_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_REC_HEAD_CLEANING),
    POS_CODE_NAME(OPOS_EPTR_SLP_CARTRIDGE_REMOVED),
    POS_CODE_NAME(OPOS_EPTR_SLP_CARTRIDGE_EMPTY),
    POS_CODE_NAME(OPOS_EPTR_SLP_HEAD_CLEANING),
};

constexpr CodeName kMicrExtended[] = {
    POS_CODE_NAME(OPOS_EMICR_NOCHECK),    POS_CODE_NAME(OPOS_EMICR_CHECK),
    POS_CODE_NAME(OPOS_EMICR_BADDATA),    POS_CODE_NAME(OPOS_EMICR_NODATA),
    POS_CODE_NAME(OPOS_EMICR_BADSIZE),    POS_CODE_NAME(OPOS_EMICR_JAM),
    POS_CODE_NAME(OPOS_EMICR_CHECKDIGIT), POS_CODE_NAME(OPOS_EMICR_COVEROPEN),
};

constexpr CodeName kDisplayExtended[] = {
    POS_CODE_NAME(OPOS_EDISP_TOOBIG),
    POS_CODE_NAME(OPOS_EDISP_NOBITMAP),
};

// With OPOS_E_EXTENDED, in every category.
constexpr CodeName kCommonExtended[] = {
    POS_CODE_NAME(OPOS_ESTATS_ERROR),
    POS_CODE_NAME(OPOS_EFIRMWARE_BAD_FILE),
};

struct CategoryCodes {
    const char* category;
    std::span<const CodeName> extended;
};

constexpr CategoryCodes kCategories[] = {
    {"POSPrinter", kPrinterExtended},
    {"MICR", kMicrExtended},
    {"LineDisplay", kDisplayExtended},
};

// The service objects' own, with any other result code.
constexpr CodeName kServiceExtended[] = {
    POS_CODE_NAME(OPOS_EX_PRINTER_OFF),
    POS_CODE_NAME(OPOS_EX_WRONG_PRINTER),
    POS_CODE_NAME(OPOS_EX_UNKNOWN_PROPERTY),
    POS_CODE_NAME(OPOS_EX_OUT_OF_RANGE),
    POS_CODE_NAME(OPOS_EX_NOT_SUPPORTED),
    POS_CODE_NAME(OPOS_EX_NO_REPLY),
    POS_CODE_NAME(OPOS_EX_NO_CAPABILITY),
    POS_CODE_NAME(OPOS_EX_WRONG_MODE),
    POS_CODE_NAME(OPOS_EX_NOT_CLAIMED),
    POS_CODE_NAME(OPOS_EX_OUTPUT_INCOMPLETE),
    POS_CODE_NAME(OPOS_EX_PORT_CLAIM_REFUSED),
    POS_CODE_NAME(OPOS_EX_PORT_WRONG_MODE),
    POS_CODE_NAME(OPOS_EX_NOT_READY),
    POS_CODE_NAME(OPOS_EX_IMAGE_NOT_FOUND),
    POS_CODE_NAME(OPOS_EX_FIRMWARE_DOWNLOAD),
    POS_CODE_NAME(OPOS_EX_MULTI_INTERFACE),
    POS_CODE_NAME(OPOS_EX_NO_FREE_WINDOW),
    POS_CODE_NAME(OPOS_EX_GLYPH_TABLE_FULL),
    POS_CODE_NAME(OPOS_EX_NO_STATION),
    POS_CODE_NAME(OPOS_EX_UNRECOVERABLE),
    POS_CODE_NAME(OPOS_EX_CUTTER),
    POS_CODE_NAME(OPOS_EX_MECHANICAL),
    POS_CODE_NAME(OPOS_EX_AUTO_RECOVERABLE),
    POS_CODE_NAME(OPOS_EX_SIDEWAYS),
    POS_CODE_NAME(OPOS_EX_LABEL_STATUS),
    POS_CODE_NAME(OPOS_EX_BUTTON_WAIT),
    POS_CODE_NAME(OPOS_EX_LABEL_JAM),
    POS_CODE_NAME(OPOS_EX_LABEL_AND_BUTTON_WAIT),
};

constexpr CodeName kOpenResults[] = {
    POS_CODE_NAME(OPOS_OR_ALREADYOPEN), POS_CODE_NAME(OPOS_OR_REGBADNAME), POS_CODE_NAME(OPOS_OR_REGPROGID),
    POS_CODE_NAME(OPOS_OR_CREATE),      POS_CODE_NAME(OPOS_OR_BADIF),      POS_CODE_NAME(OPOS_OR_FAILEDOPEN),
    POS_CODE_NAME(OPOS_OR_BADVERSION),  POS_CODE_NAME(OPOS_OR_CONFIG),
};

#undef POS_CODE_NAME

// Bad arguments are counted from 1; no method takes more than this many.
constexpr LONG kMaxArgumentPosition = 99;

std::string lookUp(std::span<const CodeName> table, LONG code)
{
    for (const CodeName& row : table)
        if (row.code == code) return row.name;
    return {};
}

}   // namespace

std::string resultCodeName(LONG resultCode) { return lookUp(kResultCodes, resultCode); }

std::string extendedCodeName(std::string_view category, LONG resultCode, LONG extended)
{
    if (resultCode == OPOS_E_EXTENDED) {
        for (const CategoryCodes& c : kCategories)
            if (plat::equalsNoCase(category, std::string_view(c.category)))
                if (std::string name = lookUp(c.extended, extended); !name.empty()) return name;
        return lookUp(kCommonExtended, extended);
    }
    if (extended > OPOS_EX_BAD_ARGUMENT && extended <= badArgument(kMaxArgumentPosition))
        return "OPOS_EX_BAD_ARGUMENT+" + std::to_string(extended - OPOS_EX_BAD_ARGUMENT);
    return lookUp(kServiceExtended, extended);
}

std::string openResultName(LONG openResult) { return lookUp(kOpenResults, openResult); }

}   // namespace plat::opos
