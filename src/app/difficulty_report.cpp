/*
 * Turns the games of each level into one record of figures, marks the levels that stand out, and
 * writes the records as CSV or as an HTML page with three SVG plots and a table. MakeFigures has
 * to run first: it fills a record per level and sets the flags once all are there, since one flag
 * compares a level with its neighbours. The writers only read the records and keep their order.
 */
#include "app/difficulty_report.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/json.h"

namespace cascade {
namespace {

// Reads most figures back from the JSON Describe makes, so the keys used here must follow any
// change there. The 0.05 only affects runsForWidth, which is not read here.
LevelFigures FiguresOf(const LevelSummary& s) {
    const JsonValue d = Describe(s, 0.05);
    LevelFigures f;
    f.level = s.level;
    f.runs = static_cast<int>(s.runs.size());
    // The short form for an unplayable level has none of the keys read below, so the function must
    // leave here; the remaining fields keep their defaults.
    if (d["playable"].IsBool() && !d["playable"].AsBool()) {
        f.playable = false;
        f.flags.push_back("not playable");
        return f;
    }
    f.played = CountPlayed(s, &f.wins);
    f.winRate = d["winRate"].AsDouble();
    f.winRateLow = d["winRateLow"].AsDouble();
    f.winRateHigh = d["winRateHigh"].AsDouble();
    const JsonValue& m = d["movesUsed"];
    f.movesMean = m["mean"].AsDouble();
    f.movesQ1 = m["q1"].AsDouble();
    f.movesMedian = m["median"].AsDouble();
    f.movesQ3 = m["q3"].AsDouble();
    f.scoreMean = d["score"]["mean"].AsDouble();
    double starSum = 0;
    for (int k = 0; k <= 3; ++k) {
        f.stars[k] = static_cast<int>(d["stars"][std::to_string(k)].AsInt());
        // Weights each count by its stars: 1, 2, 3 and 4 games with 0 to 3 stars give 0 + 2 + 6 +
        // 12 = 20, a mean of 2.0 over 10 games.
        starSum += k * f.stars[k];
    }
    f.starsMean = f.played ? starSum / f.played : 0.0;
    f.bombsMadeMean = d["bombsMade"]["perRun"].AsDouble();
    f.bombsExplodedMean = d["bombsExploded"]["perRun"].AsDouble();
    f.bombMixesMean = d["bombMixes"]["perRun"].AsDouble();
    f.stuck = static_cast<int>(d["stuck"].AsInt());
    f.failed = static_cast<int>(d["errors"].Size() + d["timedOut"].Size());
    return f;
}

// Neighbours go by position in the list, not by level number. Flags are appended, so a second call
// on the same list would add them twice.
void Flag(std::vector<LevelFigures>& all) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        LevelFigures& f = all[i];
        // Without played games the zero wins mean nothing and would otherwise flag the level as
        // unwinnable.
        if (!f.playable || f.played == 0) continue;
        if (f.wins == 0) f.flags.push_back("unwinnable");
        if (f.wins == f.played && f.movesMean <= kTrivialMoves) f.flags.push_back("trivial");
        double sum = 0;
        int count = 0;
        // Two positions either side, cut off at the ends: index 0 looks at 1 and 2, index 5 at 3,
        // 4, 6 and 7. The test on i comes first because i - 2 would wrap round in an unsigned
        // type. Levels without a usable rate are passed over rather than counted as 0.
        for (std::size_t j = i >= 2 ? i - 2 : 0; j < std::min(all.size(), i + 3); ++j)
            if (j != i && all[j].playable && all[j].played > 0) {
                sum += all[j].winRate;
                ++count;
            }
        if (count == 0) continue;
        const double trend = sum / count;
        // Both tests must hold. The gap keeps small differences out even when many games make the
        // interval narrow; the interval keeps out differences that few games could give by chance.
        // A rate of 0.30 with an interval of 0.10 to 0.60 is not flagged against neighbours at
        // 0.55, whatever the gap.
        if (std::abs(f.winRate - trend) > kOutOfLineGap && (trend < f.winRateLow || trend > f.winRateHigh))
            f.flags.push_back(fmt::format("out of line (neighbours {:.0f}%)", trend * 100));
    }
}

std::string Join(const std::vector<std::string>& parts, const char* with) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : with) + p;
    return out;
}

// One plot: a value per level on a shared x axis, from `top` down to 0, with optional ranges.
struct Plot {
    // The margins leave a drawing area 828 wide and 192 high; titles and labels go in the margins.
    static constexpr double kWidth = 900, kHeight = 260, kLeft = 56, kRight = 16, kTop = 28, kBottom = 40;
    std::size_t count;
    double top;
    std::string svg;

    // The middle of band i: with 4 levels a band is 207 wide and the first centre is 56 + 103.5 =
    // 159.5.
    double X(std::size_t i) const { return kLeft + (kWidth - kLeft - kRight) * (static_cast<double>(i) + 0.5) / count; }
    // SVG's y grows downwards, so the value is turned over: top lands at 28, zero at 220, a
    // quarter of top at 172. Values outside 0 to top are drawn at the edge. top must be above 0.
    double Y(double v) const { return kTop + (kHeight - kTop - kBottom) * (1 - std::clamp(v / top, 0.0, 1.0)); }
    double Band() const { return (kWidth - kLeft - kRight) / count; }

    // Draws the grid and labels; the caller appends its marks to svg and ends with Done. The count
    // is at least 1 because X and Band divide by it, and at least two tick labels are needed
    // because their spacing divides by one less than their number.
    Plot(std::size_t n, double maxValue, const std::string& title, const std::string& unit,
         const std::vector<LevelFigures>& all, const std::vector<std::string>& tickLabels)
        : count(std::max<std::size_t>(n, 1)), top(maxValue) {
        svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {0} {1}" width="{0}" height="{1}" role="img">)"
                          R"(<text x="{2}" y="18" class="title">{3}</text>)",
                          kWidth, kHeight, kLeft, title);
        for (std::size_t t = 0; t < tickLabels.size(); ++t) {
            const double v = top * static_cast<double>(t) / static_cast<double>(tickLabels.size() - 1);
            svg += fmt::format(R"(<line x1="{0}" x2="{1}" y1="{2:.1f}" y2="{2:.1f}" class="grid"/>)"
                               R"(<text x="{3}" y="{4:.1f}" class="tick" text-anchor="end">{5}</text>)",
                               kLeft, kWidth - kRight, Y(v), kLeft - 6, Y(v) + 4, tickLabels[t]);
        }
        for (std::size_t i = 0; i < all.size(); ++i)
            svg += fmt::format(R"(<text x="{:.1f}" y="{}" class="tick" text-anchor="middle">{}</text>)", X(i),
                               kHeight - kBottom + 16, all[i].level);
        svg += fmt::format(R"(<text x="{}" y="{}" class="tick" text-anchor="middle">level</text>)",
                           (kWidth + kLeft) / 2, kHeight - 6);
        // The raw string needs its own delimiter because a bracket and a quote follow the rotate
        // arguments, which would end a plain one.
        svg += fmt::format(R"svg(<text x="14" y="{:.1f}" class="tick" transform="rotate(-90 14 {:.1f})" text-anchor="middle">{}</text>)svg",
                           kHeight / 2, kHeight / 2, unit);
    }
    std::string Done() const { return svg + "</svg>\n"; }
};

std::vector<std::string> PercentTicks() { return {"0%", "25%", "50%", "75%", "100%"}; }

// Later SVG elements cover earlier ones, so the intervals and the joining line come first and the
// dots follow in a second loop.
std::string WinRatePlot(const std::vector<LevelFigures>& all) {
    Plot p(all.size(), 1.0, "Win rate with its 95% interval (red: flagged)", "win rate", all, PercentTicks());
    std::string line;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelFigures& f = all[i];
        if (!f.playable) continue;
        const double x = p.X(i);
        p.svg += fmt::format(R"(<line x1="{0:.1f}" x2="{0:.1f}" y1="{1:.1f}" y2="{2:.1f}" class="ci"/>)"
                             R"(<line x1="{3:.1f}" x2="{4:.1f}" y1="{1:.1f}" y2="{1:.1f}" class="ci"/>)"
                             R"(<line x1="{3:.1f}" x2="{4:.1f}" y1="{2:.1f}" y2="{2:.1f}" class="ci"/>)",
                             x, p.Y(f.winRateLow), p.Y(f.winRateHigh), x - 6, x + 6);
        // Testing the text rather than i starts the path with M even when the first levels are
        // unplayable. The line runs straight across a level that is left out.
        line += fmt::format("{}{:.1f},{:.1f}", line.empty() ? "M" : " L", x, p.Y(f.winRate));
    }
    p.svg += fmt::format(R"(<path d="{}" class="trend"/>)", line);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelFigures& f = all[i];
        if (!f.playable) continue;
        p.svg += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="5" class="{}"><title>level {}: {:.0f}% [{:.0f}–{:.0f}%]</title></circle>)",
                             p.X(i), p.Y(f.winRate), f.flags.empty() ? "dot" : "dot flagged", f.level, f.winRate * 100,
                             f.winRateLow * 100, f.winRateHigh * 100);
    }
    return p.Done();
}

std::string MovesPlot(const std::vector<LevelFigures>& all) {
    // Starts at 1 so that the axis never has a height of zero. Rounded up to a multiple of 5, a
    // largest third quartile of 23 gives a top of 25 and ticks 5 apart. A mean above the top is
    // drawn at the edge by Y.
    double most = 1;
    for (const LevelFigures& f : all) most = std::max(most, f.movesQ3);
    const double top = std::ceil(most / 5) * 5;
    std::vector<std::string> ticks;
    for (int t = 0; t <= 5; ++t) ticks.push_back(fmt::format("{:g}", top * t / 5));
    Plot p(all.size(), top, "Moves used: mean (dot) and middle half of the games (bar)", "moves", all, ticks);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelFigures& f = all[i];
        if (!f.playable) continue;
        // Bars stay 28 wide up to 14 levels; from 15 on they take half the band, which keeps them
        // apart.
        const double w = std::min(28.0, p.Band() * 0.5);
        // At least 1 high, so that a level whose quartiles are equal still shows a bar.
        p.svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="bar"/>)"
                             R"(<circle cx="{:.1f}" cy="{:.1f}" r="4" class="dot"><title>level {}: {:.1f} moves</title></circle>)",
                             p.X(i) - w / 2, p.Y(f.movesQ3), w, std::max(1.0, p.Y(f.movesQ1) - p.Y(f.movesQ3)), p.X(i),
                             p.Y(f.movesMean), f.level, f.movesMean);
    }
    return p.Done();
}

std::string StarsPlot(const std::vector<LevelFigures>& all) {
    Plot p(all.size(), 1.0, "Stars: share of games ending with 0, 1, 2 and 3 stars", "share of games", all, PercentTicks());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LevelFigures& f = all[i];
        if (!f.playable || f.played == 0) continue;
        const double w = std::min(36.0, p.Band() * 0.6);
        // Top edge of the stack so far, as a share. With shares 0.1, 0.2, 0.3 and 0.4 the two-star
        // piece runs from 0.3 to 0.6, so its y is 104.8 and its height 57.6.
        double below = 0;
        for (int k = 0; k <= 3; ++k) {
            const double share = static_cast<double>(f.stars[k]) / f.played;
            if (share <= 0) continue;
            p.svg += fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" class="s{}"><title>level {}: {} stars in {:.0f}%</title></rect>)",
                                 p.X(i) - w / 2, p.Y(below + share), w, p.Y(below) - p.Y(below + share), k, f.level, k,
                                 share * 100);
            below += share;
        }
    }
    p.svg += R"(<g class="tick"><rect x="700" y="8" width="10" height="10" class="s0"/><text x="714" y="17">0</text>)"
             R"(<rect x="734" y="8" width="10" height="10" class="s1"/><text x="748" y="17">1</text>)"
             R"(<rect x="768" y="8" width="10" height="10" class="s2"/><text x="782" y="17">2</text>)"
             R"(<rect x="802" y="8" width="10" height="10" class="s3"/><text x="816" y="17">3 stars</text></g>)";
    return p.Done();
}

// The class names must match those written by the plots and the table. ReportHtml passes this text
// to fmt as an argument, not as part of the format, so its braces need no doubling.
const char* kStyle = R"(body{font:15px/1.45 system-ui,sans-serif;margin:24px auto;max-width:940px;color:#222}
h1{font-size:24px;margin-bottom:4px}p.sub{color:#555;margin-top:0}
svg{display:block;width:100%;height:auto;margin:18px 0;background:#fcfcfc;border:1px solid #e4e4e4}
.title{font-size:14px;font-weight:600;fill:#222}.tick{font-size:12px;fill:#555}
.grid{stroke:#e8e8e8}.ci{stroke:#4a6fa5;stroke-width:1.6}.trend{fill:none;stroke:#9bb3d6;stroke-width:1.5}
.dot{fill:#1f4e8c}.dot.flagged{fill:#c0392b}.bar{fill:#b9cde8}
.s0{fill:#d9d9d9}.s1{fill:#f6d37a}.s2{fill:#eaa53c}.s3{fill:#c9731c}
table{border-collapse:collapse;font-size:13px;width:100%}th,td{padding:4px 5px;white-space:nowrap;border-bottom:1px solid #e4e4e4;text-align:right}
th{background:#f3f3f3}tr.unit th{font-weight:normal;color:#666;padding-top:0}td.flags,th:last-child{text-align:left}td.flags{text-align:left;color:#c0392b;white-space:normal}ul.flags li{margin:2px 0}
)";

std::string Table(const std::vector<LevelFigures>& all) {
    std::string t = "<table><tr><th>level</th><th>runs</th><th>wins</th><th>win</th><th>95% interval</th>"
                    "<th>moves</th><th>q1/q2/q3</th><th>score</th><th>stars 0/1/2/3</th><th>stars</th>"
                    "<th>bombs</th><th>stuck</th><th>failed</th><th>flags</th></tr>\n"
                    "<tr class=\"unit\"><th></th><th></th><th></th><th>rate</th><th></th><th>mean</th><th>moves</th>"
                    "<th>mean</th><th>games</th><th>mean</th><th>made/exploded/mixes</th><th></th><th></th><th></th></tr>\n";
    for (const LevelFigures& f : all) {
        if (!f.playable) {
            // Number, runs, the 11 spanned cells and the flags make up the 14 columns of the
            // heading.
            t += fmt::format("<tr><td>{}</td><td>{}</td><td colspan=\"11\"></td><td class=\"flags\">not playable</td></tr>\n",
                             f.level, f.runs);
            continue;
        }
        t += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}%</td><td>{:.1f}–{:.1f}%</td><td>{:.1f}</td>"
                         "<td>{:g}/{:g}/{:g}</td><td>{:.0f}</td><td>{}/{}/{}/{}</td><td>{:.2f}</td>"
                         "<td>{:.1f}/{:.1f}/{:.1f}</td><td>{}</td><td>{}</td><td class=\"flags\">{}</td></tr>\n",
                         f.level, f.runs, f.wins, f.winRate * 100, f.winRateLow * 100, f.winRateHigh * 100, f.movesMean,
                         f.movesQ1, f.movesMedian, f.movesQ3, f.scoreMean, f.stars[0], f.stars[1], f.stars[2], f.stars[3],
                         f.starsMean, f.bombsMadeMean, f.bombsExplodedMean, f.bombMixesMean, f.stuck, f.failed,
                         Join(f.flags, ", "));
    }
    return t + "</table>\n";
}

}  // namespace

std::vector<LevelFigures> MakeFigures(const std::vector<LevelSummary>& levels) {
    std::vector<LevelFigures> all;
    for (const LevelSummary& s : levels) all.push_back(FiguresOf(s));
    Flag(all);
    return all;
}

// Rates are fractions here, where the page shows percent. The flags are quoted and joined with
// semicolons, so a level with several still fills one field. An unplayable level gets a full row
// too, known by its flag.
std::string ReportCsv(const std::vector<LevelFigures>& all) {
    std::string csv = "level,runs,played,wins,win_rate,win_rate_low,win_rate_high,moves_mean,moves_q1,moves_median,"
                      "moves_q3,score_mean,stars_0,stars_1,stars_2,stars_3,stars_mean,bombs_made_mean,"
                      "bombs_exploded_mean,bomb_mixes_mean,stuck,failed,flags\n";
    for (const LevelFigures& f : all)
        csv += fmt::format("{},{},{},{},{:.4f},{:.4f},{:.4f},{:.3f},{:g},{:g},{:g},{:.1f},{},{},{},{},{:.3f},{:.3f},{:.3f},"
                           "{:.3f},{},{},\"{}\"\n",
                           f.level, f.runs, f.played, f.wins, f.winRate, f.winRateLow, f.winRateHigh, f.movesMean,
                           f.movesQ1, f.movesMedian, f.movesQ3, f.scoreMean, f.stars[0], f.stars[1], f.stars[2], f.stars[3],
                           f.starsMean, f.bombsMadeMean, f.bombsExplodedMean, f.bombMixesMean, f.stuck, f.failed,
                           Join(f.flags, "; "));
    return csv;
}

std::string ReportHtml(const std::vector<LevelFigures>& all, int runsPerLevel, std::uint64_t seed) {
    std::string flagged;
    for (const LevelFigures& f : all)
        if (!f.flags.empty()) flagged += fmt::format("<li>level {}: {}</li>", f.level, Join(f.flags, ", "));
    // The limits in the explanation come from the constants Flag tests against, so the text
    // follows when they change.
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Difficulty report</title>"
        "<style>{}</style></head><body>\n<h1>Difficulty report</h1>\n"
        "<p class=\"sub\">{} levels, up to {} games each by the automatic player from seed {} on. Made by "
        "<code>cascade report</code>; the figures are also in <a href=\"levels.csv\">levels.csv</a>.</p>\n"
        "<h2>Flagged</h2><ul class=\"flags\">{}</ul>\n"
        "<p class=\"sub\"><b>unwinnable</b>: no game won. <b>trivial</b>: every game won, in at most {:g} moves on "
        "average. <b>out of line</b>: the win rate is more than {:.0f} points from the mean of its neighbours (two "
        "levels each side) and that mean lies outside the level's own 95% interval.</p>\n{}{}{}<h2>Every figure</h2>\n{}"
        "</body></html>\n",
        kStyle, all.size(), runsPerLevel, seed, flagged.empty() ? "<li>none</li>" : flagged, kTrivialMoves,
        kOutOfLineGap * 100, WinRatePlot(all), MovesPlot(all), StarsPlot(all), Table(all));
}

}  // namespace cascade
