/*
 * Keeps a single music stream: the old one is stopped and deleted before the next is loaded, and
 * the new one's volume is set before it starts playing.
 */
#include "game/ui/music_track.h"

#include "game/assets.h"
#include "game/game_context.h"
#include "media/sound/sound.h"

void switchMusicTrack(const char* entry) {
  if (game.musicSound != nullptr) {
    game.musicSound->stopStream();
    delete game.musicSound;
    game.musicSound = nullptr;
  }
  game.musicSound = loadMusicFromPackage(entry);
  game.musicTrack = entry;
  game.musicSound->setVolume(game.musicVolume);
  game.musicSound->playStream(true);
}
