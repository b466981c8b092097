// The page's reports for the browser test (?report in its address), lines on the console that the
// test reads the page by. Positions are drawable pixels from the top-left corner (the canvas's own
// pixels); a field holds no spaces (they become "_").
//
// The board report, every time the field comes to rest waiting for the player's move:
//
//   cascade-board: waiting level=1 moves=20 score=0 resumed=0 screen=780x1688
//   cascade-board: goal red 8                             (each goal of the level: what is left)
//   cascade-board: colour chip_red rgb=226,62,84          (the centre of each chip picture, as drawn)
//   cascade-board: slot 3,2 chip_green at=328.0,784.0     (every slot holding a coloured chip)
//   cascade-board: move 3,2>3,3 from=328.0,784.0 to=328.0,662.0   (a swap that matches, when any)
//   cascade-board: end
//
// The screen report, after a frame whose settled screen differs from the last one reported (nothing
// while a panel animates or the map moves):
//
//   cascade-screen: page LevelSelectedPopup world=map screen=1170x2532 panels=LevelList,LevelSelectedPopup
//   cascade-screen: selected level=2                      (the level chosen on the map, when one is)
//   cascade-screen: lives count=4 slots=5 timer=29:41     (the profile's lives and the next one's timer)
//   cascade-screen: hearts shown=5 full=4                 (the life hearts drawn; those fully opaque)
//   cascade-screen: button LevelSelectedPopup/Box/Play action=play argument=- rect=x,y,width,height
//   cascade-screen: text LevelList/Lives/Count 4          (every text shown on the pages)
//   cascade-screen: popup-goal red 8                      (the goals the level's popup shows)
//   cascade-screen: level-button 2 at=585,1400 radius=90 locked=0 current=1   (on the map)
//   cascade-screen: goal red 8                            (in a level: its goals, what is left)
//   cascade-screen: end
#pragma once

#include <string>

#include "app/window_game.h"

namespace cascade {

void ReportBoard(const BoardWaiting& board);
// `last` keeps the text of the last screen reported, to report only changes.
void ReportScreen(const FrameShown& frame, std::string& last);

}  // namespace cascade
