// Authoring hooks: what the level editor's "test" buttons do. They belong to the session layer because
// they start a session; nothing in the game's own flow calls them.
#pragma once

namespace cascade::Authoring {

// Plays level n of the list at once (nothing when it is not in the list) and clears the editor's
// "TestLevel" request.
void TestLevel(int n);
// Lets the automatic player play the next level that starts, and clears the "TestLevelAI" request.
void RunAI();

}  // namespace cascade::Authoring
