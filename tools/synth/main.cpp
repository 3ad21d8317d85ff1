// Writes every sound of the game into an asset folder: sd_synth <output-dir>
// The output is a pure function of this program, so repeated builds produce identical bytes.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/synth/Catalogue.h"
#include "tools/synth/Wav.h"

namespace {

void run(const std::filesystem::path& outDir) {
    std::string manifest;
    for (const synth::SoundEntry& entry : synth::catalogue()) {
        const std::string file = std::string(entry.path) + ".wav";
        const std::filesystem::path target = outDir / file;
        std::filesystem::create_directories(target.parent_path());
        synth::writeWav(target, entry.make().toPcm16());
        manifest += file + '\n';
    }
    std::ofstream out(outDir / "manifest.txt", std::ios::binary | std::ios::trunc);
    out << manifest;
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + (outDir / "manifest.txt").string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sd_synth <output-dir>\n";
        return 2;
    }
    try {
        run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "sd_synth: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
