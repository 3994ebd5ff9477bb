#pragma once

// Start-up: program folder and clock, the full-screen window, the long-lived objects, the two
// small files and the first pictures. False (after telling the player why) when the window
// cannot be made; nothing else is left to clean up then.
bool startUp();

// Releases everything start-up and loading made, in order; also safe after a start-up or a
// frame that stopped part way with an exception.
void shutDown();
