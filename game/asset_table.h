#pragma once

#include <cstdint>
#include <span>

#include "game/game_context.h"

// Every asset of the game in one list: where it is kept in the context, which file or package
// entry it comes from, and how it is made. Start-up, the staged loader, the volume setting and
// the release walk all read this list, so an asset is added in one place.

// How an asset is made, which decides its slot's type and its loading step.
enum class AssetKind : uint8_t {
  StartupPicture,   // a package picture read at start-up, released when loading no longer draws it
  SpriteSheet,      // the colour file and its alpha file in the data folder
  DeferredPicture,  // a package picture read on first use; its step only checks the entry is there
  MadePicture,      // made by its user from the frame; only released here
  Effect,           // a sound file in the data folder, at the effects' volume
  Music,            // a stream of a package entry, at the music volume
  Font,             // the font file at a height and colour
  Prefetch,         // a package entry read once so that its first use does not stall a frame
};

struct FontStyle {
  int points = 0;
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// One asset. Exactly one slot is set, the one its kind fills; a prefetch has none.
struct AssetEntry {
  AssetKind kind = AssetKind::Prefetch;
  const char* file = nullptr;  // a path under the program folder, or a package entry
  Picture* GameContext::*picture = nullptr;
  Sound* GameContext::*sound = nullptr;
  TrueTypeText* GameContext::*text = nullptr;
  const char* alphaFile = nullptr;  // the sprite sheet's alpha
  FontStyle font = {};
};

// Whether the staged loader spends a step on the asset (start-up pictures and the pictures made
// from the frame have none).
constexpr bool hasLoadingStep(AssetKind kind) {
  return kind != AssetKind::StartupPicture && kind != AssetKind::MadePicture;
}

// The assets in loading order: the start-up pictures, then one loading step each.
std::span<const AssetEntry> assetTable();

// The asset loaded at loading step `step` (0 is the first), or null past the last.
const AssetEntry* assetAtLoadingStep(int32_t step);
