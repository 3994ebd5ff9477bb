#pragma once

// The end of a game: the score goes to the high-score table of its mode, by way of the name
// entry when it qualifies.
void concludeGame();
// The name entry panel, drawn in the game-over panel's place while it is open; the play
// screen's input runs editPlayerName.
void drawNameEntry();

// One frame of editing playerName from the keyboard, for the name entry and the upload
// question's name box: letters (always capitals), digits, space, "!" (Shift and 1) and ".",
// Backspace, at most 14 characters. A held key adds its character once; a second key is taken
// only once the first is let go. A key held since before the box opened types nothing. Enter
// finishes on a fresh press: after a game over the game enters the table; on the high-score
// screen the upload starts.
void editPlayerName();

// A name is entered: an empty one becomes "ANONYMOUS", and it becomes the name that a
// submission sends.
void takePlayerName();
