// bench/candidate_frame.h — frame conversion eight pixels at a time, measured beside
// frame::convert.
//
// The same lookup of each pixel in the DAC's 32-bit table, but the pixels are read eight to a
// 64-bit load and taken apart by shifts, which saves a load per pixel. frame_bench checks that
// it gives what frame::convert gives before it measures it.
#pragma once

#include "host/frame/frame.h"

namespace candidate {

void convert8(std::span<const uint8_t, pc::kDisplayBytes> pixels, const frame::Palette32 &palette,
              std::span<uint32_t, pc::kDisplayBytes> out);

} // namespace candidate
