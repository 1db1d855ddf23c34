// Every data file the game loads, drawn or synthesised in memory, and
// their writing into the folder beside the program.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/WavFile.h"

namespace assetgen {

enum class PictureFormat { Png, Bmp };

struct PictureAsset {
    std::string path;  // relative to the data folder, exact case
    Image image;
    PictureFormat format;
    KeyRule rule;      // the key colour in force when the game loads it
};

struct SoundAsset {
    std::string path;
    Sound sound;
};

struct AssetSet {
    std::vector<PictureAsset> pictures;
    std::vector<SoundAsset> sounds;
    std::string musicPath;  // "zik/1.mp3"
    Sound music;            // the loop before MP3 encoding
};

AssetSet BuildAssets();

// The picture with this path, or null.
const PictureAsset* FindPicture(const AssetSet& set, const std::string& path);

// Writes every file under outDir (creating "cartes", "son" and "zik").
// Returns an empty text on success, else what went wrong.
std::string WriteAssets(const AssetSet& set, const std::string& outDir, int& filesWritten);

}  // namespace assetgen
