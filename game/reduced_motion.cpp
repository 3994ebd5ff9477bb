/*
 * Decides once per run whether motion is reduced, from the command line, the desktop's GNOME
 * setting or the settings file, and caches the answer for reducedMotion. settleTransitions then
 * jumps a running intro stage or title transition to its end. Its fall-through cases play each
 * later stage's start sound in turn.
 */
#include "game/reduced_motion.h"

#include <gio/gio.h>

#include "game/game_context.h"
#include "game/settings_file.h"
#include "media/sound/sound.h"

namespace {

bool fromCommandLine = false;
bool fromDesktop = false;
bool reduced = false;

}  // namespace

void askReducedMotionForThisRun(bool value) {
  fromCommandLine = value;
}

bool desktopAsksFewerAnimations() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) return false;
  GSettingsSchema* schema =
      g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
  if (schema == nullptr) return false;
  bool fewer = false;
  // Reading a key that the schema lacks is an error in GSettings, so the key is checked first.
  if (g_settings_schema_has_key(schema, "enable-animations")) {
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    fewer = !g_settings_get_boolean(settings, "enable-animations");
    g_object_unref(settings);
  }
  g_settings_schema_unref(schema);
  return fewer;
}

void readDesktopMotionSetting() {
  fromDesktop = desktopAsksFewerAnimations();
}

void decideReducedMotion() {
  // Any one source is enough; until this runs, reducedMotion answers false.
  reduced = fromCommandLine || fromDesktop || settingsAskReducedMotion();
}

bool reducedMotion() {
  return reduced;
}

void settleTransitions() {
  if (!reduced) return;
  switch (game.screenState) {
    case IntroPanel:
      // The panel lands: the whistle of its fall would stop on the same frame.
      game.intro.panelY = 0.0f;
      game.intro.panelSpeed = 0.0f;
      game.backdropSound->playSample();
      [[fallthrough]];
    case IntroLogo:
      // The landing sound plays only if the logo had not yet begun to grow.
      if (game.intro.logoScale == 0.0f) game.whopspltSound->playSample();
      game.intro.logoScale = 1.0f;
      [[fallthrough]];
    case IntroButtons:
      game.bloopSound->playSample();
      game.intro.button = 0;
      game.intro.slide = 20.0f;
      game.screenState = TitleMenu;
      break;
    case TitleZoomOut:
      game.intro.panelZoom = 1.0f;
      [[fallthrough]];
    case ModeSlideIn:
      game.bloopSound->playSample();
      game.intro.slide = 20.0f;
      game.screenState = ModeSelect;
      break;
    default:
      break;
  }
}
