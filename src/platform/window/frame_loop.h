// RunFrameLoop: the window's frame loop. `frame` runs once per displayed frame until it returns false.
//
// On the desktop the loop runs here and RunFrameLoop returns when it ends. In the browser the page's
// animation frames call `frame`, and RunFrameLoop never returns: the stack beneath it is given up to
// the browser, so `frame` must own everything it uses (it is destroyed when the loop ends). An
// exception out of `frame` ends the loop; on the desktop it reaches the caller, in the browser it is
// logged and shown by the page.
#pragma once

#include <functional>
#include <string>

namespace cascade {

void RunFrameLoop(std::function<bool()> frame);

// Tells the page (in the browser) that the game's first picture is on the canvas: its cover, shown
// while the game loads, goes then rather than uncovering an empty canvas. Nothing on the desktop.
void ReportFirstPicture();

// Hands the page (in the browser) what its cover says once the player has quit: a line, the play
// again button's text and the language code, in the player's language. Nothing on the desktop.
void SetPageGoodbye(const std::string& message, const std::string& playAgain, const std::string& language);

}  // namespace cascade
