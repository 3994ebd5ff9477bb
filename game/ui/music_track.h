#pragma once

// The music: one looped stream at a time, from the resource package.

// Replaces the playing music by the package entry `entry` ("theme.ogg" for the title screens,
// "theme2.ogg" for play): the old stream stops and is released, the new one gets the music
// volume and plays looped.
void switchMusicTrack(const char* entry);
