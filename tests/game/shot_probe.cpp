// Checks that a screenshot of a headless run shows its scene, not a black or empty
// frame: enough distinct colours, and the scene's own colour at a known pixel.
//   shot_probe SHOT.png MIN_COLOURS X Y RRGGBB [TOLERANCE]
// Prints what it found and exits 1 when the frame does not match.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>

#include "engine/render/image.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: shot_probe SHOT.png MIN_COLOURS X Y RRGGBB [TOLERANCE]\n");
        return 2;
    }
    try {
        const engine::Image shot = engine::Image::LoadPng(argv[1]);
        const int minColours = std::atoi(argv[2]);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const unsigned long rgb = std::strtoul(argv[5], nullptr, 16);
        const int tolerance = argc > 6 ? std::atoi(argv[6]) : 24;
        std::set<unsigned> colours;
        for (int py = 0; py < shot.Height(); ++py)
            for (int px = 0; px < shot.Width(); ++px) {
                const engine::Color32 c = shot.GetPixel(px, py);
                colours.insert(unsigned(c.r) << 16 | unsigned(c.g) << 8 | c.b);
            }
        bool ok = true;
        if (int(colours.size()) < minColours) {
            std::fprintf(stderr, "%s: %zu distinct colours, fewer than %d: the frame is nearly blank\n", argv[1],
                         colours.size(), minColours);
            ok = false;
        }
        if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) {
            std::fprintf(stderr, "%s: pixel (%d, %d) lies outside the %dx%d frame\n", argv[1], x, y, shot.Width(),
                         shot.Height());
            return 1;
        }
        const engine::Color32 at = shot.GetPixel(x, y);
        const int want[] = {int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)};
        const int got[] = {at.r, at.g, at.b};
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > tolerance) ok = false;
        std::printf("%s: %zu colours; pixel (%d, %d) is %02X%02X%02X, expected %06lX\n", argv[1], colours.size(), x, y,
                    at.r, at.g, at.b, rgb);
        return ok ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
        return 1;
    }
}
