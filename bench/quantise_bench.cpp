// bench/quantise_bench.cpp — quantising for the VGA: how well and how fast, beside pngquant and
// ImageMagick.
//
//   bench_quantise PALCONV [WORKDIR]
//
// First the three ways of turning the library's 8-bit colours into 6-bit registers
// (palette/quantise/quantise.h), in process: the error each shows through the DAC. Then, for a
// 320x200 and a 1920x1080 picture, `palconv quantise PICTURE OUT --image OUT.png`, `pngquant 256`
// and ImageMagick's `convert -colors 256` on the same PNG file, side by side: each one's wall time
// (the median of five runs, reading and writing the files included) and the error of its result
// once shown through a 6-bit DAC (every component rounded to 6 bits and widened again, as a
// mode-13h program loading that palette would show it). The error is the root mean square per
// component, in 8-bit levels. Goals: hue13's error below both, its time within 1.5x pngquant's.
#include "bench/figure.h"
#include "palette/palette.h"
#include "palette/quantise/quantise.h"
#include "palette/quantise/quantise_files.h"
#include "support/pictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Sample {
    std::string name;
    png::RgbaImage picture;
};

double rounded_error(const png::RgbaImage &source, const png::RgbaImage &result) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < source.rgba.size() && i + 3 < result.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            const int shown = palconv::to_8bit(palconv::to_6bit(result.rgba[i + c]));
            const double d = source.rgba[i + c] - shown;
            sum += d * d;
        }
        ++n;
    }
    return n == 0 ? 0 : std::sqrt(sum / (3.0 * static_cast<double>(n)));
}

bool read_png(const std::filesystem::path &file, png::RgbaImage &image) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return png::decode_rgba(bytes, file.string(), image).why.empty();
}

bool write_png(const std::filesystem::path &file, const png::RgbaImage &image) {
    std::vector<uint8_t> bytes;
    if (!png::encode_rgba(image, bytes).why.empty()) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool have(const char *program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The median wall time of five runs of `command`, in milliseconds; negative when it failed.
double time_ms(const std::string &command) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
            return -1;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void methods(const Sample &sample) {
    const pc::Registers base = palconv::vga_default_registers();
    const struct {
        const char *name;
        palconv::SixBit method;
    } ways[] = {{"posterise", palconv::SixBit::posterise},
                {"round", palconv::SixBit::round},
                {"remap", palconv::SixBit::remap},
                {"least_error", palconv::SixBit::least_error}};
    for (const float dither : {0.0f, 1.0f}) {
        std::string line;
        double errors[4] = {};
        for (int w = 0; w < 4; ++w) {
            palconv::QuantiseOptions options;
            options.dither = dither;
            palconv::Quantised q;
            if (!palconv::quantise(sample.picture, base, options, q, ways[w].method).why.empty()) {
                std::printf("quantise_%s skipped (the quantiser failed)\n", sample.name.c_str());
                return;
            }
            errors[w] = palconv::shown_error(sample.picture, q.pixels, q.registers);
        }
        const std::string name =
            "quantise_method_" + sample.name + (dither == 0 ? "_nodither" : "_dither");
        bench::figure(name, errors[3], "levels",
                      "hue13's way; posterise " + bench::num(errors[0]) + ", round " +
                          bench::num(errors[1]) + ", remap " + bench::num(errors[2]),
                      "no worse than round", errors[3] <= errors[1]);
    }
}

void versus_tools(const Sample &sample, const std::string &palconv,
                  const std::filesystem::path &work) {
    const std::filesystem::path picture = work / (sample.name + ".png");
    if (!write_png(picture, sample.picture)) {
        std::printf("quantise_%s skipped (cannot write %s)\n", sample.name.c_str(),
                    picture.c_str());
        return;
    }
    const std::filesystem::path ours = work / (sample.name + "-hue13.png");
    const double our_ms =
        time_ms(palconv + " quantise " + picture.string() + " " +
                (work / (sample.name + ".vga")).string() + " --image " + ours.string());
    png::RgbaImage result;
    if (our_ms < 0 || !read_png(ours, result)) {
        std::printf("quantise_%s skipped (palconv quantise failed)\n", sample.name.c_str());
        return;
    }
    const double our_error = rounded_error(sample.picture, result);

    double pq_ms = -1, pq_error = -1, im_ms = -1, im_error = -1;
    const std::filesystem::path pq = work / (sample.name + "-pngquant.png");
    if (have("pngquant")) {
        pq_ms = time_ms("pngquant --force --output " + pq.string() + " 256 " + picture.string());
        if (pq_ms >= 0 && read_png(pq, result)) {
            pq_error = rounded_error(sample.picture, result);
        }
    }
    const std::filesystem::path im = work / (sample.name + "-convert.png");
    if (have("convert")) {
        im_ms = time_ms("convert " + picture.string() + " -colors 256 " + im.string());
        if (im_ms >= 0 && read_png(im, result)) {
            im_error = rounded_error(sample.picture, result);
        }
    }
    const auto shown = [](double v) { return v < 0 ? std::string("n/a") : bench::num(v); };
    bench::figure("quantise_error_" + sample.name, our_error, "levels",
                  "pngquant " + shown(pq_error) + ", convert -colors 256 " + shown(im_error) +
                      ", all shown through a 6-bit DAC",
                  "below both",
                  pq_error >= 0 && im_error >= 0 && our_error < pq_error && our_error < im_error);
    bench::figure("quantise_time_" + sample.name, our_ms, "ms",
                  "pngquant " + shown(pq_ms) + " ms, convert -colors 256 " + shown(im_ms) + " ms",
                  "within 1.5x pngquant", pq_ms > 0 && our_ms <= 1.5 * pq_ms);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_quantise PALCONV [WORKDIR]\n");
        return 2;
    }
    const std::string palconv = argv[1];
    const std::filesystem::path work = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const Sample samples[] = {
        {"gradients_320x200", pictures::gradients(320, 200)},
        {"photo_320x200", pictures::photo_like(320, 200)},
        {"gradients_1920x1080", pictures::gradients(1920, 1080)},
        {"photo_1920x1080", pictures::photo_like(1920, 1080)},
    };
    for (const Sample &sample : samples) {
        methods(sample);
    }
    for (const Sample &sample : samples) {
        versus_tools(sample, palconv, work);
    }
    return 0;
}
