/*
 * Builds small WAV and Ogg files byte by byte, writes them into a temporary sounds folder and
 * loads them by name through the asset catalogue. The expected lengths follow from the numbers put
 * into the headers, so no recorded audio is needed. The tests cover lengths, the choice between
 * two formats, absent files and damaged ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/core/AssetCatalogue.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Writes the lowest byte first, as RIFF and Ogg require, whatever the host's byte order: 44100 is
// 0xAC44 and becomes 44 AC 00 00.
void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void putText(Bytes& b, const char* s) {
  // Copies exactly four bytes and no terminator, so the text must have at least four characters;
  // "fmt " needs its trailing space.
  b.insert(b.end(), s, s + 4);
}

/// A 16-bit PCM WAV with `samples` frames; an odd-sized LIST chunk before the data tests chunk skipping.
/// `claimedData` overrides the size written in the data chunk header.
Bytes wav(uint32_t rate, uint16_t channels, uint32_t samples, int64_t claimedData = -1) {
  // Two bytes per sample and channel: 22050 mono frames give 44100 bytes, which at 44100 frames
  // per second last half a second.
  uint32_t data = samples * channels * 2;
  Bytes b;
  putText(b, "RIFF");
  put32(b, 0);  // readers do not need the RIFF size
  putText(b, "WAVE");
  putText(b, "fmt ");
  // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  put32(b, 16);
  put16(b, 1);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * 2);
  put16(b, channels * 2);
  put16(b, 16);
  putText(b, "LIST");
  // The chunk claims 3 bytes, but RIFF pads chunks to an even length, so 4 are written. A reader
  // that skips only 3 would look for the data chunk one byte too early.
  put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // plus the pad byte
  putText(b, "data");
  // Only the header can be made to lie; the real number of sample bytes is written below in either
  // case. The parameter is 64 bits wide so that 0xFFFFFFFF stays distinct from the default of -1.
  put32(b, claimedData < 0 ? data : static_cast<uint32_t>(claimedData));
  b.insert(b.end(), data, 0);
  return b;
}

/// Two Ogg pages: a Vorbis identification header at `rate`, and a last page ending at `granule`.
Bytes ogg(uint32_t rate, uint64_t granule) {
  auto page = [](Bytes& b, uint64_t gran, const Bytes& packet) {
    putText(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    // The 64-bit granule position goes out as two halves, the low one first, which keeps the whole
    // value little-endian.
    put32(b, static_cast<uint32_t>(gran));
    put32(b, static_cast<uint32_t>(gran >> 32));
    put32(b, 1);  // serial
    put32(b, 0);  // sequence
    put32(b, 0);  // checksum (not checked)
    // One segment, whose length is the single byte that follows. This works for packets under 255
    // bytes, and the two used here have 30 and 20.
    b.push_back(1);
    b.push_back(static_cast<unsigned char>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
  };
  Bytes id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  // The 12 bytes above put the rate at offset 12, its place in a Vorbis identification header; 14
  // filler bytes then bring the packet to its full 30.
  put32(id, rate);
  id.insert(id.end(), 14, 0);
  Bytes b;
  page(b, 0, id);
  // The granule of the last page counts samples, so 132300 at a rate of 44100 means 3 seconds.
  page(b, granule, Bytes(20, 0));
  return b;
}

class AudioClipLoaderTest : public ::testing::Test {
 protected:
  // The process id and the test name keep parallel runs and neighbouring tests out of each other's
  // folders.
  fs::path root =
      fs::temp_directory_path() / ("kitchen-audio-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(root / "sounds"); }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& file, const Bytes& b) {
    std::ofstream(root / "sounds" / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

TEST_F(AudioClipLoaderTest, ReadsTheLengthFromTheWavHeader) {
  struct Case {
    const char* name;
    Bytes bytes;
    float seconds;
  };
  // Each length is frames divided by rate. The "cut" case holds 2000 frames at 8000, so 0.25
  // seconds; its claimed 16000 bytes would make it 1 second.
  Case cases[] = {
      {"half", wav(44100, 1, 22050), 0.5f},
      {"stereo", wav(22050, 2, 22050), 1.0f},
      {"streamed", wav(8000, 1, 4000, 0xFFFFFFFF), 0.5f},  // size unknown: what is in the file
      {"cut", wav(8000, 1, 2000, 16000), 0.25f},           // claims more than it holds
  };
  engine::Engine e({.contentDir = root, .seed = 1});
  for (auto& c : cases) {
    // Written after the engine was created, so this test also needs the catalogue to find files
    // that appear later.
    write(std::string(c.name) + ".wav", c.bytes);
    auto clip = e.assets().get<engine::AudioClip>(c.name);
    ASSERT_NE(clip, nullptr) << c.name;
    EXPECT_NEAR(clip->lengthSeconds, c.seconds, 1e-4) << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_TRUE(clip->file.is_absolute());
  }
}

TEST_F(AudioClipLoaderTest, PrefersWavThenOggAndMissingIsNull) {
  // The two files differ in length, 1 second against 3, so the length as well as the extension
  // shows which one was loaded.
  write("both.wav", wav(8000, 1, 8000));
  write("both.ogg", ogg(44100, 44100 * 3));
  write("music.ogg", ogg(44100, 44100 * 3));
  write("odd.ogg", Bytes{'O', 'g', 'g', 'S'});
  engine::Engine e({.contentDir = root, .seed = 1});
  auto both = e.assets().get<engine::AudioClip>("both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->file.extension(), ".wav");
  EXPECT_NEAR(both->lengthSeconds, 1.0f, 1e-4);
  auto music = e.assets().get<engine::AudioClip>("music");
  ASSERT_NE(music, nullptr);
  EXPECT_NEAR(music->lengthSeconds, 3.0f, 1e-4);
  auto odd = e.assets().get<engine::AudioClip>("odd");
  ASSERT_NE(odd, nullptr) << "an Ogg file of unknown length still plays";
  // Zero stands for an unknown length: the file has just the four-byte page mark and no header to
  // read a rate from.
  EXPECT_EQ(odd->lengthSeconds, 0.0f);
  EXPECT_EQ(e.assets().get<engine::AudioClip>("nothing"), nullptr);
  // The path leads back to both.wav, which exists, so the exception must come from the form of the
  // name and not from an absent file, which gives null.
  EXPECT_THROW((void)e.assets().get<engine::AudioClip>("../sounds/both"), std::runtime_error);
}

TEST_F(AudioClipLoaderTest, ABrokenWavNamesItsFile) {
  Bytes noData = wav(8000, 1, 10);
  // The RIFF header takes 12 bytes and the format chunk 8 + 16, so 36 cuts the file just before
  // the LIST chunk.
  noData.resize(36);  // header and format chunk only
  Bytes zeroRate = wav(0, 1, 10);
  write("text.wav", Bytes{'h', 'e', 'l', 'l', 'o'});
  write("nodata.wav", noData);
  write("zerorate.wav", zeroRate);
  engine::Engine e({.contentDir = root, .seed = 1});
  for (const char* name : {"text", "nodata", "zerorate"}) {
    try {
      (void)e.assets().get<engine::AudioClip>(name);
      // Reached only if the load did not throw. It records a failure without ending the test, so
      // the remaining names are still tried.
      ADD_FAILURE() << name << " loaded";
    } catch (const std::runtime_error& err) {
      // The message must contain the file name with its extension, so that whoever reads it can
      // tell which sound is broken.
      EXPECT_NE(std::string(err.what()).find(std::string(name) + ".wav"), std::string::npos) << err.what();
    }
  }
}

}  // namespace
