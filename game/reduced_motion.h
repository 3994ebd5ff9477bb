#pragma once

// Reduced motion: for players who ask for fewer animations, the title's drifting pattern
// stands still and the intro and the title's transitions go straight to their last frame.
// Play, the sounds and every rule stay as they are.
//
// It is on when the command line asks (--reduced-motion), when the settings file says
// "reduced_motion = yes", or when the desktop has its animations turned off (GNOME's
// org.gnome.desktop.interface enable-animations, read once at start-up).

// The command line's choice, kept for start-up.
void askReducedMotionForThisRun(bool reduced);

// The desktop's choice, read by the program's entry before start-up (tests leave it out so
// that the machine's desktop does not change what they see).
void readDesktopMotionSetting();

// True when the desktop asks for fewer animations. A desktop without the setting (no schema,
// no key) does not.
bool desktopAsksFewerAnimations();

// Start-up, once the settings file is read: decides for the run.
void decideReducedMotion();

bool reducedMotion();

// Once a frame before the screen draws: with reduced motion, an intro stage or a title
// transition in progress is finished at once, with the sounds its start would play, so that
// the frame shows where it ends.
void settleTransitions();
