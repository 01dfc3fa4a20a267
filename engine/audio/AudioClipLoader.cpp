/*
 * Looks a sound up by name, WAV before Ogg, and works out its play length from header and page
 * bytes without decoding any audio. loadAudioClip picks the file and hands it to the matching
 * reader; both readers get their numbers through the little-endian helpers. A WAV that fails to
 * parse ends the load with an exception, while an Ogg of unknown length still loads.
 */
#include "engine/audio/AudioClipLoader.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/core/AssetCatalogue.h"

namespace engine {
namespace {

constexpr const char* kSoundsDir = "sounds";

// Combining the bytes by shifts makes the result independent of host byte order and alignment: hex
// 44 AC 00 00 gives 44100. The caller must have four readable bytes at p.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t le64(const unsigned char* p) {
  return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

}  // namespace

std::optional<float> readWavLength(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::error_code ec;
  // On failure this yields the largest value, so the clamp below leaves the claimed size alone.
  const uint64_t fileSize = std::filesystem::file_size(file, ec);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) ||
      std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  uint32_t byteRate = 0;
  bool haveFormat = false;
  uint64_t pos = 12;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    pos += 8;
    std::string id(reinterpret_cast<char*>(chunk), 4);
    // Held in 64 bits so that adding the pad byte to 0xFFFFFFFF cannot wrap to 0.
    uint64_t size = le32(chunk + 4);
    if (id == "fmt ") {
      if (size < 16) {
        error = "format chunk too short";
        return std::nullopt;
      }
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
      byteRate = le32(fmt + 8);
      haveFormat = true;
      // Sixteen bytes are already read, and odd-sized chunks carry a pad byte: a size of 18 skips
      // 2 more.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (!haveFormat || byteRate == 0) {
        error = haveFormat ? "byte rate is 0" : "data before the format chunk";
        return std::nullopt;
      }
      // Streamed writers leave the size at 0xFFFFFFFF and cut files are shorter than they claim: what is
      // really there is what plays.
      if (fileSize > pos && size > fileSize - pos) size = fileSize - pos;
      // With pos at 44 in a 1044-byte file, a claimed 0xFFFFFFFF becomes 1000 bytes; at 500 bytes
      // a second that is 2 seconds.
      return static_cast<float>(static_cast<double>(size) / byteRate);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
    pos += size + (size & 1);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::optional<float> readOggLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // First page: 27-byte header, segment table, then the Vorbis identification packet.
  if (bytes.size() < 28 || std::string(bytes.begin(), bytes.begin() + 4) != "OggS") return std::nullopt;
  // Byte 26 counts the one-byte entries of the segment table, so with one segment the packet
  // starts at 28.
  size_t packet = 27 + bytes[26];
  if (bytes.size() < packet + 16 || bytes[packet] != 1 ||
      std::string(bytes.begin() + long(packet) + 1, bytes.begin() + long(packet) + 7) != "vorbis")
    return std::nullopt;
  uint32_t rate = le32(&bytes[packet + 12]);
  if (rate == 0) return std::nullopt;
  // Walks backwards to find the last page first. Starting 14 bytes before the end keeps the 8
  // granule bytes at i + 6 inside the buffer, and the size check above keeps the subtraction from
  // wrapping.
  for (size_t i = bytes.size() - 14; i > 0; --i) {
    if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') {
      uint64_t granule = le64(&bytes[i + 6]);
      if (granule == ~uint64_t(0)) continue;  // a page where no packet ends
      return static_cast<float>(static_cast<double>(granule) / rate);
    }
  }
  return std::nullopt;
}

AudioClipRef loadAudioClip(const std::string& name, AssetCatalogue& assets) {
  const std::filesystem::path dir = assets.root() / kSoundsDir;
  std::error_code ec;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  // Passing ec makes a failed lookup count as no file instead of throwing.
  if (auto wav = dir / (name + ".wav"); std::filesystem::is_regular_file(wav, ec)) {
    std::string error;
    auto length = readWavLength(wav, error);
    if (!length) throw std::runtime_error(wav.string() + ": " + error);
    clip->file = std::filesystem::absolute(wav, ec);
    clip->lengthSeconds = *length;
    return clip;
  }
  if (auto ogg = dir / (name + ".ogg"); std::filesystem::is_regular_file(ogg, ec)) {
    clip->file = std::filesystem::absolute(ogg, ec);
    clip->lengthSeconds = readOggLength(ogg).value_or(0.0f);
    return clip;
  }
  return nullptr;
}

}  // namespace engine
