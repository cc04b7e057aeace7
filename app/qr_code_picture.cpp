/*
 * Draws a text as a QR code with libqrencode, one square block of pixels per module, and throws on
 * text it cannot encode.
 */
#include "app/qr_code_picture.h"

#include <memory>
#include <stdexcept>

#include <qrencode.h>

namespace {

constexpr int QuietZone = 4;
constexpr std::size_t MaxTextBytes = 1024;

}  // namespace

engine::Image MakeQrCodeImage(const std::string& text, int moduleSize) {
    if (text.empty() || text.size() > MaxTextBytes) throw std::runtime_error("QR code: the text is empty or too long");
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code) throw std::runtime_error("QR code: the text cannot be encoded");
    const int modules = code->width + 2 * QuietZone;
    // Shrinks the blocks so the picture fits Image::MaxSide, but never below one pixel. A code 25
    // modules wide gives 33 with its margins, so size 8 asks for 264 pixels.
    moduleSize = std::max(1, std::min(moduleSize, engine::Image::MaxSide / modules));
    engine::Image image(modules * moduleSize, modules * moduleSize, engine::Color32{255, 255, 255, 255});
    const engine::Color32 dark{42, 42, 51, 255};
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit tells dark from light; libqrencode uses the others for the
            // module's role.
            if (!(code->data[y * code->width + x] & 1)) continue;
            for (int py = 0; py < moduleSize; ++py)
                for (int px = 0; px < moduleSize; ++px)
                    image.SetPixel((x + QuietZone) * moduleSize + px, (y + QuietZone) * moduleSize + py, dark);
        }
    return image;
}
