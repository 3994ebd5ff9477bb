#pragma once

// The panel over the darkened play screen once no move is left: the blocks left and the bonus
// of a cleared level, or the final score of a lost one (or the name entry in its place).
void drawLevelEndPanel();
