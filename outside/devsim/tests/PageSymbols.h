// Reading printed symbols back from devsim's pages, as a scanner sees paper: the page with a white
// margin around it, and what ZXingReader (zxing-cpp-tools) finds in a PNG file.
#pragma once

#include "outside/devsim/Printer.h"
#include "platform/base/Process.h"

#include <sstream>
#include <string>
#include <vector>

namespace devsim::testing {

inline const std::string kZXingReader = "/usr/bin/ZXingReader";

// The page with `margin` white dots on every side (devsim draws no quiet zones).
inline Bitmap withMargin(const Bitmap& page, int margin = 32)
{
    Bitmap padded;
    padded.width = page.width + 2 * margin;
    padded.height = page.height + 2 * margin;
    padded.dots.assign(static_cast<size_t>(padded.width) * padded.height, 0);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            padded.dots[static_cast<size_t>(y + margin) * padded.width + x + margin] = page.at(x, y);
    return padded;
}

// What ZXingReader reads in a picture file: "Format Text" for each symbol, in its order; its whole
// answer through `output` (for failure messages).
inline std::vector<std::string> readSymbols(const std::string& png, std::string* output = nullptr,
                                            const std::vector<std::string>& options = {})
{
    std::vector<std::string> args = options;
    args.push_back(png);
    std::string out;
    plat::ProcessOptions o;
    o.captureOutput = true;
    const auto code = plat::runProcess(kZXingReader, args, 30000, &out, o);
    if (output) *output = (code ? "exit " + std::to_string(*code) : std::string("no exit")) + "\n" + out;
    std::vector<std::string> found;
    std::istringstream in(out);
    std::string line, text;
    while (std::getline(in, line)) {
        if (line.starts_with("Text:")) {
            const size_t a = line.find('"'), b = line.rfind('"');
            text = a != std::string::npos && b > a ? line.substr(a + 1, b - a - 1) : "";
        } else if (line.starts_with("Format:")) {
            std::string format = line.substr(7);
            format.erase(0, format.find_first_not_of(' '));
            found.push_back(format + " " + text);
        }
    }
    return found;
}

}   // namespace devsim::testing
