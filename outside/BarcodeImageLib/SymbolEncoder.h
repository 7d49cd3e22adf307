// Drawing barcodes and two-dimensional symbols with libzint, shared by the symbol-image library
// and the simulated printer: the data conventions of the printer's commands (GS1 data in
// parentheses, or beginning with its two-digit application identifier) and a 1-bit picture at a
// whole number of dots a module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bil {

// A 1-bit picture, one byte a dot (1 black), rows top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> dots;
    std::string text;   // the human-readable text libzint gives the symbol (EAN and UPC: with check digit)
    std::uint8_t at(int x, int y) const { return dots[static_cast<size_t>(y) * width + x]; }
};

struct Request {
    int symbology = 0;   // a BARCODE_... of zint
    std::string data;
    std::string primary;   // a composite symbol's linear part (data is then the component), or
                           // MaxiCode's primary message in modes 2 and 3
    int option1 = -1, option2 = 0, option3 = 0;
    bool gs1 = false;        // data (and primary) are GS1 element strings
    int moduleDots = 2;      // dots a module
    int barHeightDots = 0;   // linear symbols: the bar height (0: the library's default)
};

// Encodes and draws; false with the library's reason in error when the data does not encode.
bool draw(const Request& request, Picture& out, std::string* error = nullptr);
// Encodes only: the symbol's width in modules and its rows.
bool measure(const Request& request, int& modules, int& rows, std::string* error = nullptr);

// GS1 data as zint reads it: "(01)..." stays (parentheses mode), "[01]..." stays, data that
// begins with digits is read as one element string whose identifier is its first two digits.
// The printer's two-byte functions "{1" (FNC1) end an element.
std::string gs1Text(const std::string& data, bool& parentheses);

}   // namespace bil
