/*
 * Keeps the overlay's entries and commands together in one State reached through the current
 * world. Writers do nothing when there is no world; readers hand out copies, or an empty list when
 * no State is found.
 */
#include "core/debug_board.h"

#include <algorithm>

#include "platform/scene/world_state.h"

namespace cascade::DebugBoard {
namespace {
struct State {
    std::vector<Entry> entries;
    std::vector<Command> commands;
};
}  // namespace

void Set(const std::string& category, const std::string& label, std::string text) {
    if (!WorldState::HasCurrent()) return;
    auto& entries = WorldState::Of<State>().entries;
    // Category and label together are the key, so one label may stand under two categories. A
    // match changes only the text, which keeps the entry's place in the list.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.category == category && e.label == label; });
    if (it != entries.end()) it->text = std::move(text);
    else entries.push_back({category, label, std::move(text)});
}

std::vector<Entry> Entries() {
    const State* s = WorldState::FindCurrent<State>();
    return s ? s->entries : std::vector<Entry>{};
}

void AddCommand(const std::string& label, std::function<void()> run) {
    if (!WorldState::HasCurrent()) return;
    auto& commands = WorldState::Of<State>().commands;
    // Commands are matched by label alone, and a replaced one keeps its position.
    const auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.label == label; });
    if (it != commands.end()) it->run = std::move(run);
    else commands.push_back({label, std::move(run)});
}

std::vector<Command> Commands() {
    const State* s = WorldState::FindCurrent<State>();
    return s ? s->commands : std::vector<Command>{};
}

}  // namespace cascade::DebugBoard
