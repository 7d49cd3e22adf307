// A symbol-image library for the builders' tests: it records every call (code, the width word
// given, the options words) and answers from a script (result, width, height; QR Code also a
// picture), else 0 with 200 x 100 dots.
#include "outside/BarcodeImageLib/BarcodeImageLib.h"

#include "platform/com/Bstr.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct Answer {
    int32_t rc, width, height;
};
struct Call {
    int32_t code, widthIn, length;
    MakeBarcodeOptions options;
    std::string data, component;
};

std::mutex lock;
std::deque<Answer> answers;
std::vector<Call> calls;
std::vector<uint8_t> picture;

}   // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT void FakeBil_Reset()
{
    std::lock_guard<std::mutex> l(lock);
    answers.clear();
    calls.clear();
    picture.clear();
}

FAKE_EXPORT void FakeBil_Answer(int32_t rc, int32_t width, int32_t height)
{
    std::lock_guard<std::mutex> l(lock);
    answers.push_back({rc, width, height});
}

FAKE_EXPORT void FakeBil_Picture(const uint8_t* bytes, int32_t n)
{
    std::lock_guard<std::mutex> l(lock);
    picture.assign(bytes, bytes + n);
}

FAKE_EXPORT int32_t FakeBil_Calls()
{
    std::lock_guard<std::mutex> l(lock);
    return static_cast<int32_t>(calls.size());
}

// Call i: its code, width word on entry, data length and options; the data and component texts
// into the buffers (NUL-terminated, cut at 255 bytes).
FAKE_EXPORT int32_t FakeBil_Call(int32_t i, int32_t* code, int32_t* widthIn, MakeBarcodeOptions* options,
                                 char* data, char* component)
{
    std::lock_guard<std::mutex> l(lock);
    if (i < 0 || static_cast<size_t>(i) >= calls.size()) return 0;
    const Call& c = calls[static_cast<size_t>(i)];
    *code = c.code;
    *widthIn = c.widthIn;
    *options = c.options;
    auto copy = [](const std::string& s, char* out) {
        const size_t n = s.size() < 255 ? s.size() : 255;
        s.copy(out, n);
        out[n] = 0;
    };
    copy(c.data, data);
    copy(c.component, component);
    return c.length;
}

FAKE_EXPORT int32_t MakeBarcode(int32_t code, int32_t* width, int32_t* height, int32_t, int32_t,
                                MakeBarcodeOptions* options, int32_t length, const char* data,
                                char16_t** image, int32_t* further)
{
    std::lock_guard<std::mutex> l(lock);
    if (further) *further = 0;
    Call c{code, *width, length, *options, std::string(data, static_cast<size_t>(length)), {}};
    if (options->component) c.component.assign(options->component, static_cast<size_t>(options->word[13]));
    c.options.component = nullptr;
    calls.push_back(c);
    Answer a{0, 200, 100};
    if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
    }
    *width = a.width;
    *height = a.height;
    if (code == kBilQrCode && image && !picture.empty()) {
        std::u16string text;
        for (uint8_t v : picture) {
            text.push_back(static_cast<char16_t>(0x40 | (v >> 4)));
            text.push_back(static_cast<char16_t>(0x40 | (v & 0x0F)));
        }
        *image = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }
    return a.rc;
}
