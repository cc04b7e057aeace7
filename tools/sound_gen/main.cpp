// sound_gen [OUTPUT_FOLDER]: synthesises every sound of the game into OUTPUT_FOLDER
// (default: the source tree's assets/Sounds). Effects are 16-bit mono WAV, music loops
// mono Ogg Vorbis, all at 22050 Hz. The output is the same on every run, so the
// committed files change only when a recipe does.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/sound_gen/recipes.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(FLING_SOURCE_DIR) / "assets" / "Sounds";
    try {
        auto clips = soundgen::MakeEffects();
        for (auto& music : soundgen::MakeMusic()) clips.push_back(std::move(music));
        uintmax_t total = 0;
        for (const auto& clip : clips) {
            fs::path file = root / (clip.path + (clip.ogg ? ".ogg" : ".wav"));
            fs::create_directories(file.parent_path());
            if (clip.ogg)
                soundgen::WriteOgg(file.string(), clip.samples, 0.3f);
            else
                soundgen::WriteWav(file.string(), clip.samples);
            uintmax_t bytes = fs::file_size(file);
            total += bytes;
            std::printf("%-28s %6.2f s %8ju bytes\n", clip.path.c_str(), double(clip.samples.size()) / soundgen::SampleRate,
                        bytes);
        }
        std::printf("%zu files, %ju bytes in %s\n", clips.size(), total, root.string().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
