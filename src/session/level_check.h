// The designer's check of a level: everything in a design that the game cannot build or play (errors)
// or reads by a fallback the designer may not mean (warnings), each with the line of the file it is on.
// Used by `cascade levels check` and by autoplay to refuse a level before playing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_design.h"

namespace cascade {

struct LevelProblem {
    enum class Severity { Warning, Error };
    Severity severity = Severity::Error;
    int line = 0;  // 1-based line in the level file; 0 when the design was not read from a file
    std::string message;
    int count = 1;  // more than 1 for the line that stands for repeats of one mistake left unlisted

    bool error() const { return severity == Severity::Error; }
};

// The problems of a design as read, without lines. Names of rules, bonuses, goals and pieces are
// looked up in the loaded registry.
std::vector<LevelProblem> CheckLevelDesign(const LevelDesign& design);

struct LevelFileCheck {
    std::optional<LevelDesign> design;  // absent when the text does not read at all
    std::vector<LevelProblem> problems;
};

// Parses and reads a level file's text, then checks it with lines; a text that does not read is one
// error. Also warns about flags that are neither "0" nor "1".
LevelFileCheck CheckLevelText(std::string_view text, std::string_view fileNameForMessages);

bool HasErrors(const std::vector<LevelProblem>& problems);
// The errors among the problems, repeats that were not listed included.
int CountErrors(const std::vector<LevelProblem>& problems);

// "FILE:LINE: error: MESSAGE" (or "warning"; no line when it is 0).
std::string FormatProblem(const LevelProblem& problem, std::string_view file);

}  // namespace cascade
