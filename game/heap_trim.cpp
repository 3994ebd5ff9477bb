#include "game/heap_trim.h"

#include <malloc.h>

#include "game/game_context.h"

namespace {

bool loadingTrimmed = false;
int32_t previousScreen = -1;

}  // namespace

void trimHeapAtQuietMoments() {
  bool quiet = false;
  if (game.loading.done != loadingTrimmed) {
    // A new run (tests start the game again in one process) trims after its loading as well.
    quiet = game.loading.done;
    loadingTrimmed = game.loading.done;
  }
  if (previousScreen == Playing && game.screenState != Playing) quiet = true;
  previousScreen = game.screenState;
  if (quiet) malloc_trim(0);
}
