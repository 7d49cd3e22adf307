// The symbol library stand-in: PDF417 and MaxiCode laid out by libzint through the symbol encoder
// the symbol-image library and the simulated printer draw with.
#include "outside/LabelCodeLib/LabelCodeLib.h"

#include "outside/BarcodeImageLib/SymbolEncoder.h"

#include <zint.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kGroupSeparator = 0x1D;

std::string bytes(const LabelCodeInput* input)
{
    return std::string(reinterpret_cast<const char*>(input->data), input->length);
}

void put16(unsigned char* out, int value)
{
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// A structured carrier message split into the primary message the symbol's first part carries
// (postal code, country code, class of service) and the rest; false when it has not the fields.
bool splitCarrierMessage(const std::string& data, std::string& primary, std::string& secondary)
{
    static const std::string kHeader = "[)>\x1E" "01\x1D";
    size_t at = 0;
    std::string header;
    if (data.size() > 8 && data.compare(0, kHeader.size(), kHeader) == 0) {
        header = data.substr(0, 9);
        at = 9;
    }
    std::vector<std::string> fields;
    for (int i = 0; i < 3; ++i) {
        const size_t end = data.find(static_cast<char>(kGroupSeparator), at);
        if (end == std::string::npos) return false;
        fields.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    if (fields[0].empty() || fields[1].empty() || fields[2].empty()) return false;
    // The country code and the class of service as three digits each.
    auto three = [](std::string f) { return std::string(3 - std::min<size_t>(3, f.size()), '0') + f; };
    primary = fields[0] + three(fields[1]) + three(fields[2]);
    secondary = header + data.substr(at);
    return true;
}

}   // namespace

extern "C" {

int PDFEncLibMain(const LabelCodeInput* input, const LabelCodeSize* size, const LabelCodeOptions* options,
                  unsigned char* output)
{
    // The size is the caller's to hold the symbol against: the modules and rows are the answer.
    if (!input || !input->data || input->length == 0 || !size || !options || !output) return 1;
    if (options->columns < 1 || options->columns > 30 || options->moduleWidth < 1 || options->errorLevel > 8)
        return 2;
    bil::Request r;
    r.symbology = BARCODE_PDF417;
    r.data = bytes(input);
    r.option1 = options->errorLevel;
    r.option2 = options->columns;
    int modules = 0, rows = 0;
    if (!bil::measure(r, modules, rows)) return 3;
    // The columns asked for, or nothing: libzint widens a symbol whose rows would overflow.
    if (modules != 17 * options->columns + 69) return 4;
    std::memset(output, 0, kLabelCodeOutputSize);
    put16(output, modules);
    put16(output + 2, rows);
    return 0;
}

int MAXIEncLibMain(const LabelCodeInput* input, const LabelCodeMode* mode, unsigned char* output)
{
    if (!input || !input->data || input->length == 0 || !mode || !output) return 1;
    if (mode->mode != 2 && mode->mode != 3) return 2;
    bil::Request r;
    r.symbology = BARCODE_MAXICODE;
    r.option1 = mode->mode;
    if (!splitCarrierMessage(bytes(input), r.primary, r.data)) return 3;
    if (r.data.empty()) r.data = " ";
    int modules = 0, rows = 0;
    return bil::measure(r, modules, rows) ? 0 : 4;
}

}
