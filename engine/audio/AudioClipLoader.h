#pragma once
// Loads sound clips from content/sounds/ and reads how long they play.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AssetCatalogue;

/// content/sounds/NAME.wav, else NAME.ogg; nullptr when neither exists. A WAV whose header cannot be read
/// throws std::runtime_error naming the file, as the catalogue expects of a broken asset.
AudioClipRef loadAudioClip(const std::string& name, AssetCatalogue& assets);

/// Play length in seconds from a RIFF/WAVE header; nullopt with `error` set when it is not a usable WAV.
std::optional<float> readWavLength(const std::filesystem::path& file, std::string& error);
/// Play length of an Ogg Vorbis file (last granule position over the sample rate); nullopt when the file is
/// not Vorbis or is cut short. Callers treat that as "length unknown".
std::optional<float> readOggLength(const std::filesystem::path& file);

}  // namespace engine
