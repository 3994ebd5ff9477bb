/*
 * Keeps every asset of the game in one constexpr list in loading order. Each entry gives its kind,
 * its file or package entry, and a member pointer to the GameContext slot it fills. The effect and
 * font helpers build entries for the two most common kinds. At compile time, the entries that take
 * a loading step are counted and checked against kLastLoadStep, so adding or removing such an
 * asset without moving that constant fails the build. assetAtLoadingStep maps a step number to its
 * entry by skipping the kinds that have no step.
 */
#include "game/asset_table.h"

#include <algorithm>
#include <iterator>

#include "game/assets.h"

namespace {

using G = GameContext;

// Each style is a point height, then red, green, blue and alpha as floats.
constexpr FontStyle kBlue24 = {24, 0.19f, 0.47f, 0.80f, 1.0f};
constexpr FontStyle kGreen24 = {24, 0.0f, 0.5f, 0.0f, 1.0f};
constexpr FontStyle kBlue16 = {16, 0.19f, 0.47f, 0.80f, 1.0f};
constexpr FontStyle kBlue10 = {10, 0.19f, 0.47f, 0.80f, 1.0f};
constexpr FontStyle kGold10 = {10, 0.99f, 0.80f, 0.33f, 0.80f};
constexpr FontStyle kNavy24 = {24, 0.09f, 0.37f, 0.70f, 1.0f};

// The designated initializer leaves the other slots null, which keeps the one-slot rule that
// releaseAsset and applyVolumes rely on.
constexpr AssetEntry effect(const char* file, Sound* G::*slot) {
  return {.kind = AssetKind::Effect, .file = file, .sound = slot};
}

// Every font reads the same file; only the height and colour differ.
constexpr AssetEntry font(TrueTypeText* G::*slot, FontStyle style) {
  return {.kind = AssetKind::Font, .file = "data/font.ttf", .text = slot, .font = style};
}

// The order is the loading order: the loading bar grows one step per entry after the start-up
// pictures, and the sprite sheet comes first because every screen after loading needs it.
constexpr AssetEntry kAssets[] = {
    {.kind = AssetKind::StartupPicture, .file = "logo.jpg", .picture = &G::logoPicture},
    {.kind = AssetKind::StartupPicture, .file = "load.tga", .picture = &G::loadingPicture},
    {.kind = AssetKind::SpriteSheet,
     .file = "data/Sprites.tga",
     .picture = &G::spriteSheet,
     .alphaFile = "data/SpritesALPHA.jpg"},
    {.kind = AssetKind::DeferredPicture, .file = kSplashEntry, .picture = &G::splashPicture},
    {.kind = AssetKind::MadePicture, .file = nullptr, .picture = &G::backgroundTile},
    effect("data/backdrop.ogg", &G::backdropSound),
    effect("data/whistle.ogg", &G::whistleSound),
    effect("data/whopsplt.ogg", &G::whopspltSound),
    effect("data/bloop.ogg", &G::bloopSound),
    effect("data/snd_bad_click.ogg", &G::badClickSound),
    effect("data/snd_group_select.ogg", &G::groupSelectSound),
    effect("data/snd_group_clear.ogg", &G::groupClearSound),
    effect("data/snd_shift_tiles.ogg", &G::shiftTilesSound),
    effect("data/snd_level_up.ogg", &G::levelUpSound),
    effect("data/snd_game_over.ogg", &G::gameOverSound),
    effect("data/snd_remove_tiles.ogg", &G::removeTilesSound),
    {.kind = AssetKind::Music, .file = "theme.ogg", .sound = &G::musicSound},
    effect("data/snd_small_bloop.ogg", &G::smallBloopSound),
    effect("data/snd_remain.ogg", &G::remainSound),
    font(&G::fontBlue24, kBlue24),
    font(&G::fontGreen24, kGreen24),
    font(&G::fontBlue16, kBlue16),
    font(&G::fontBlue10, kBlue10),
    font(&G::fontGold10, kGold10),
    font(&G::fontNavy24, kNavy24),
    // The play music, read once so that its first use later does not stall a frame.
    {.kind = AssetKind::Prefetch, .file = "theme2.ogg"},
};

constexpr int32_t loadingSteps() {
  return static_cast<int32_t>(
      std::count_if(std::begin(kAssets), std::end(kAssets),
                    [](const AssetEntry& e) { return hasLoadingStep(e.kind); }));
}
// Worked count: 26 entries, minus the two start-up pictures and the made picture, give 23 steps,
// numbered 0 to 22.
static_assert(loadingSteps() == kLastLoadStep + 1, "the loading bar is drawn for this many steps");

}  // namespace

std::span<const AssetEntry> assetTable() {
  return kAssets;
}

const AssetEntry* assetAtLoadingStep(int32_t step) {
  if (step < 0) return nullptr;
  for (const AssetEntry& entry : kAssets) {
    if (!hasLoadingStep(entry.kind)) continue;
    // The post-decrement counts down once per stepped entry: step 0 is the sprite sheet, 1 the
    // splash check, 2 the backdrop effect and 22 the prefetch.
    if (step-- == 0) return &entry;
  }
  // Reached for step 23 and above, which runStagedLoader takes as loading complete.
  return nullptr;
}
