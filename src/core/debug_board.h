// DebugBoard: what the game writes for the development overlay — labelled entries by category, kept
// until overwritten, and named commands. The window's debug panel shows them; headless, nothing
// reads them. Kept in the running world.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cascade::DebugBoard {

struct Entry {
    std::string category;
    std::string label;
    std::string text;
};
struct Command {
    std::string label;
    std::function<void()> run;
};

// Sets (or replaces) the entry of that category and label. Nothing outside a running game.
void Set(const std::string& category, const std::string& label, std::string text);
std::vector<Entry> Entries();
// Adds a command button; a label given again replaces the earlier command.
void AddCommand(const std::string& label, std::function<void()> run);
std::vector<Command> Commands();

}  // namespace cascade::DebugBoard
