/*
 * Writes a WAV file by hand, a 44-byte header and then a sine tone, copying integers in the
 * machine's byte order, which has to be little-endian as RIFF expects.
 */
#pragma once
// Sound files for tests that play through SDL_mixer.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace kitchen_test {

/// A mono 16-bit tone of `seconds`.
inline void writeWav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // For 0.1 s: 2205 samples, 4410 data bytes, and 36 + 4410 = 4446 here.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

}  // namespace kitchen_test
