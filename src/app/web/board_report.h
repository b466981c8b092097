// The page's board report (?report in its address): every time the field comes to rest waiting for
// the player's move, lines on the console that a browser test checks the page against. Each starts
// with "cascade-board:":
//
//   cascade-board: waiting level=1 moves=20 score=0 resumed=0 screen=780x1688
//   cascade-board: colour chip_red rgb=226,62,84          (the centre of each chip picture, as drawn)
//   cascade-board: slot 3,2 chip_green at=328.0,784.0     (every slot holding a coloured chip)
//   cascade-board: move 3,2>3,3 from=328.0,784.0 to=328.0,662.0   (a swap that matches, when any)
//   cascade-board: end
//
// Screen positions are drawable pixels from the top-left corner (the canvas's own pixels).
#pragma once

#include "app/window_game.h"

namespace cascade {

void ReportBoard(const BoardWaiting& board);

}  // namespace cascade
