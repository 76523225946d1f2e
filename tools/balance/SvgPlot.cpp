#include "tools/balance/SvgPlot.h"

#include "tools/balance/Report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace balance {

namespace {

// Pixels, with y growing downward. The money panel spans 60 to 410, the parts 460 to 620, and the
// three mark rows of 22 run from 650 to 716. The gaps hold headings and time labels placed
// relative to these edges, so moving a panel moves its texts too.
constexpr double kWidth = 1200, kHeight = 780;
constexpr double kLeft = 130, kRight = 1170;
constexpr double kMoneyTop = 60, kMoneyBottom = 410;
constexpr double kPartsTop = 460, kPartsBottom = 620;
constexpr double kMarksTop = 650, kMarkRow = 22;
// Enough points for a smooth line at this width.
constexpr std::size_t kMaxPoints = 1600;

constexpr const char* kCoinsColour = "#d4a017";
constexpr const char* kIncomeColour = "#2e9e5b";
constexpr const char* kPartColour = "#34b85a";
constexpr const char* kIncomeUpColour = "#f2b22b";
constexpr const char* kMergeColour = "#9b59e0";
constexpr const char* kMapColour = "#3a86ff";
constexpr const char* kInterColour = "#e63946";
constexpr const char* kOfferColour = "#f4845f";
constexpr const char* kSessionColour = "#8d99ae";
// Part levels 1, 2, 3, …: cool to warm, the last repeating.
constexpr std::array<const char*, 10> kLevelColours = {"#dce6f2", "#a9c6e8", "#74a5dc", "#4f86c6", "#7b5cff",
                                                       "#b04fd9", "#e0559b", "#f2784b", "#f5a623", "#ffd23f"};

// One decimal is a tenth of a pixel, which keeps long polylines short. The C locale has to use a
// point here, because SVG reads a comma as a separator between coordinates.
std::string Num(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

class Canvas {
public:
    // A run shorter than one second is scaled as one second, so X never divides by zero.
    Canvas(double seconds, double maxValue) : seconds_(std::max(seconds, 1.0)) {
        // Rounds the top up to a whole power of ten, with at least one decade so that Y has a
        // nonzero divisor. A largest value of 2500 has a log of about 3.4 and gives 4 decades, an
        // axis from 1 to 10000.
        decades_ = std::max(1, static_cast<int>(std::ceil(std::log10(std::max(maxValue, 10.0)))));
    }
    // Times outside the run are held at the edges. In a run of 600 s, t = 150 gives 130 + 1040 *
    // 0.25 = 390.
    double X(double t) const { return kLeft + (kRight - kLeft) * std::clamp(t / seconds_, 0.0, 1.0); }
    // Zero has no logarithm, so values below 1 are raised to 1 and lie on the bottom line. With 4
    // decades, 100 is half way up: 410 - 350 * 0.5 = 235.
    double Y(double value) const {
        const double v = std::log10(std::max(value, 1.0)) / decades_;
        return kMoneyBottom - (kMoneyBottom - kMoneyTop) * std::clamp(v, 0.0, 1.0);
    }
    int decades() const { return decades_; }
    double seconds() const { return seconds_; }

private:
    double seconds_;
    int decades_;
};

// The y given is the text's baseline, which is why callers add a few pixels to centre a label on a
// line. The `extra` attributes are pasted straight after a closing quote, so they have to begin
// with a space.
void Text(std::ostringstream& out, double x, double y, const std::string& text, const char* anchor = "start",
          const char* extra = "") {
    out << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" text-anchor=\"" << anchor << "\"" << extra
        << ">" << text << "</text>\n";
}

void Line(std::ostringstream& out, double x1, double y1, double x2, double y2, const char* colour,
          const char* extra = "") {
    out << "<line x1=\"" << Num(x1) << "\" y1=\"" << Num(y1) << "\" x2=\"" << Num(x2) << "\" y2=\"" << Num(y2)
        << "\" stroke=\"" << colour << "\"" << extra << "/>\n";
}

// A time step that gives between 5 and 12 ticks.
double TickStep(double seconds) {
    // Takes the first step that fits at most 12 times. For 1500 s, 120 would fit 12.5 times, so
    // 300 is chosen and fits 5 times. Beyond 172800 s no listed step fits and the fallback is
    // used.
    for (double step : {10.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0, 7200.0, 14400.0})
        if (seconds / step <= 12.0)
            return step;
    return 28800.0;
}

void Axes(std::ostringstream& out, const Canvas& c) {
    for (int d = 0; d <= c.decades(); ++d) {
        const double value = std::pow(10.0, d);
        const double y = c.Y(value);
        Line(out, kLeft, y, kRight, y, "#e3e3e3");
        Text(out, kLeft - 8, y + 4, Coins(static_cast<std::uint64_t>(value)), "end");
    }
    const double step = TickStep(c.seconds());
    // The small tolerance keeps the last tick when the duration falls a hair short of a multiple
    // of the step.
    for (double t = 0; t <= c.seconds() + 1e-6; t += step) {
        const double x = c.X(t);
        Line(out, x, kMoneyTop, x, kMoneyBottom, "#eeeeee");
        Line(out, x, kMoneyBottom, x, kMoneyBottom + 5, "#555555");
        Line(out, x, kPartsBottom, x, kPartsBottom + 5, "#555555");
        const std::string label = Clock(t);
        // Drops the fraction of a second from the label. If there is no point, find returns npos
        // and substr keeps the whole text.
        Text(out, x, kMoneyBottom + 18, label.substr(0, label.find('.')), "middle");
        Text(out, x, kMarksTop + kMarkRow * 3 + 16, label.substr(0, label.find('.')), "middle",
             " font-size=\"11\"");
    }
    // The two axis lines come last so that they cover the pale grid lines at the same place.
    Line(out, kLeft, kMoneyBottom, kRight, kMoneyBottom, "#555555");
    Line(out, kLeft, kMoneyTop, kLeft, kMoneyBottom, "#555555");
}

// The accessor is a plain function pointer, so only lambdas without captures can be passed.
void Series(std::ostringstream& out, const Run& run, const Canvas& c, double (*value)(const Sample&),
            const char* colour) {
    // Division rounded up, so the line never has more than kMaxPoints points. With 3601 samples
    // the stride is 3 and 1201 points are written. Samples in between are skipped, not averaged.
    const std::size_t stride = std::max<std::size_t>(1, (run.samples.size() + kMaxPoints - 1) / kMaxPoints);
    out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
    for (std::size_t i = 0; i < run.samples.size(); i += stride) {
        const Sample& s = run.samples[i];
        out << Num(c.X(s.time)) << "," << Num(c.Y(value(s))) << " ";
    }
    out << "\"/>\n";
}

void PartLevels(std::ostringstream& out, const Run& run, const Canvas& c) {
    // Starts at 1 so that a run without parts still draws one empty row and the row height doesn't
    // divide by zero.
    std::size_t rows = 1;
    for (const Sample& s : run.samples)
        rows = std::max(rows, s.parts.size());
    const double rowHeight = (kPartsBottom - kPartsTop) / static_cast<double>(rows);
    Text(out, kLeft, kPartsTop - 10, "part levels, by position in the sculpture", "start",
         " font-weight=\"bold\"");
    out << "<rect x=\"" << Num(kLeft) << "\" y=\"" << Num(kPartsTop) << "\" width=\"" << Num(kRight - kLeft)
        << "\" height=\"" << Num(kPartsBottom - kPartsTop) << "\" fill=\"#fafafa\" stroke=\"#cccccc\"/>\n";
    for (std::size_t row = 0; row < rows; ++row) {
        const double y = kPartsTop + rowHeight * static_cast<double>(row);
        Text(out, kLeft - 8, y + rowHeight * 0.5 + 4, std::to_string(row + 1), "end");
        // One rectangle per stretch of equal level.
        std::size_t start = 0;
        // Runs one step past the last sample, and that extra pass closes the final stretch. With
        // no samples the loop is not entered, so levelAt never reads an empty vector.
        for (std::size_t i = 1; i <= run.samples.size(); ++i) {
            const auto levelAt = [&](std::size_t k) {
                const auto& parts = run.samples[k].parts;
                // A position that doesn't exist yet in a sample counts as level 0, and level 0 is
                // left as bare background.
                return row < parts.size() ? parts[row] : 0;
            };
            // The bounds test has to come first, because levelAt(i) would read past the end on the
            // closing pass.
            if (i < run.samples.size() && levelAt(i) == levelAt(start))
                continue;
            const int level = levelAt(start);
            if (level > 0) {
                // A stretch begins one second before its first sample, so even a single sample has
                // width. With levels 2, 2, 3 at 1, 2 and 3 s, the first rectangle covers 0 to 2
                // and the next 2 to 3, and they meet without a gap.
                const double x0 = c.X(run.samples[start].time - 1.0);
                const double x1 = c.X(run.samples[i - 1].time);
                // Level 1 takes index 0, and level 12 is held at index 9, the last colour.
                const char* colour =
                    kLevelColours[std::min<std::size_t>(level - 1, kLevelColours.size() - 1)];
                // The minimum width keeps short stretches visible in long runs: over 36000 s, one
                // second is only about 0.03 pixels.
                out << "<rect x=\"" << Num(x0) << "\" y=\"" << Num(y + 1) << "\" width=\""
                    << Num(std::max(x1 - x0, 0.5)) << "\" height=\"" << Num(rowHeight - 2) << "\" fill=\""
                    << colour << "\"/>\n";
            }
            start = i;
        }
    }
    // The key of the colours.
    double x = kRight - 10 * 26.0;
    Text(out, x - 8, kPartsTop - 10, "level", "end");
    for (std::size_t i = 0; i < kLevelColours.size(); ++i, x += 26) {
        out << "<rect x=\"" << Num(x) << "\" y=\"" << Num(kPartsTop - 24)
            << "\" width=\"24\" height=\"18\" fill=\"" << kLevelColours[i] << "\"/>\n";
        Text(out, x + 12, kPartsTop - 11, std::to_string(i + 1), "middle", " font-size=\"11\"");
    }
}

// Where the name of a map bought at x goes: on the first line where it clears the names before
// it, so that maps bought minutes apart do not write over each other.
class MapNameLines {
public:
    double Baseline(double x, std::size_t characters) {
        const double width = kCharacterWidth * static_cast<double>(characters);
        std::size_t line = 0;
        while (line < ends_.size() && x < ends_[line] + kGap) {
            ++line;
        }
        if (line == ends_.size()) {
            ends_.push_back(0);
        }
        ends_[line] = x + width;
        return kMoneyTop + 14 + kLineHeight * static_cast<double>(line);
    }

private:
    // Bold 13 px text in the plot's sans-serif face, a little generous.
    static constexpr double kCharacterWidth = 8.5;
    static constexpr double kGap = 6;
    static constexpr double kLineHeight = 15;
    std::vector<double> ends_;
};

void Marks(std::ostringstream& out, const Run& run, const Canvas& c) {
    MapNameLines mapNames;
    const std::array<const char*, 3> rows = {"purchases", "interstitials", "rewarded offers"};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double y = kMarksTop + kMarkRow * static_cast<double>(r);
        Text(out, kLeft - 8, y + 15, rows[r], "end");
        Line(out, kLeft, y + kMarkRow - 2, kRight, y + kMarkRow - 2, "#eeeeee");
    }
    for (const Event& e : run.events) {
        const double x = c.X(e.time);
        switch (e.kind) {
        case Event::Kind::Part:
        case Event::Kind::Income:
        case Event::Kind::Merge: {
            const char* colour = e.kind == Event::Kind::Part     ? kPartColour
                                 : e.kind == Event::Kind::Income ? kIncomeUpColour
                                                                 : kMergeColour;
            Line(out, x, kMarksTop + 2, x, kMarksTop + kMarkRow - 4, colour, " stroke-width=\"1.5\"");
            break;
        }
        case Event::Kind::Map: {
            Line(out, x, kMoneyTop, x, kMarksTop + kMarkRow * 3, kMapColour,
                 " stroke-width=\"2\" stroke-dasharray=\"6 4\"");
            const std::string name = "map " + std::to_string(e.level + 1);
            Text(out, x + 4, mapNames.Baseline(x + 4, name.size()), name, "start",
                 " fill=\"#3a86ff\" font-weight=\"bold\"");
            break;
        }
        case Event::Kind::Interstitial:
            out << "<path d=\"M" << Num(x) << "," << Num(kMarksTop + kMarkRow + 4)
                << " l-5,12 l10,0 z\" fill=\"" << kInterColour << "\"/>\n";
            break;
        case Event::Kind::RewardedOffer:
            out << "<circle cx=\"" << Num(x) << "\" cy=\"" << Num(kMarksTop + kMarkRow * 2 + 10)
                << "\" r=\"3.5\" fill=\"" << kOfferColour << "\"/>\n";
            break;
        }
    }
}

// The casual bot's launches: a line where each session begins, the day named at its first.
void Sessions(std::ostringstream& out, const Run& run, const Canvas& c) {
    int day = 0;
    for (const Visit& v : run.visits) {
        const double x = c.X(v.start);
        Line(out, x, kMoneyTop, x, kPartsBottom, kSessionColour,
             " stroke-width=\"1\" stroke-dasharray=\"2 3\"");
        if (v.day != day) {
            day = v.day;
            Text(out, x + 3, kMoneyBottom - 6, "day " + std::to_string(day), "start",
                 " font-size=\"11\" fill=\"#5c677d\"");
        }
    }
}

using Key = std::pair<const char*, const char*>;

void Keys(std::ostringstream& out, double x, double y, std::initializer_list<Key> keys) {
    for (const auto& [colour, label] : keys) {
        out << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y - 10) << "\" width=\"18\" height=\"10\" fill=\""
            << colour << "\"/>\n";
        Text(out, x + 24, y, label);
        // Text isn't measured here: 7.5 pixels per character is an estimate for the document's
        // font size. "part" moves the next key by 24 + 30 + 24 = 78 pixels.
        x += 24 + 7.5 * static_cast<double>(std::string(label).size()) + 24;
    }
}

} // namespace

std::string SvgPlot(const Run& run) {
    double top = 10;
    for (const Sample& s : run.samples)
        top = std::max({top, static_cast<double>(s.coins), s.incomePerSecond});
    const Canvas c(run.options.playSeconds, top);

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
        << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\" fill=\"#333333\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    const std::string days = run.options.strategy == Strategy::Casual
                                 ? " in " + std::to_string(run.options.days) + " days of " +
                                       std::to_string(run.options.sessionsPerDay) + " sessions"
                                 : "";
    Text(out, kLeft, 30,
         std::string(StrategyName(run.options.strategy)) + " bot, seed " + std::to_string(run.options.seed) +
             ", " + Clock(run.options.playSeconds) + " of play" + days,
         "start", " font-size=\"18\" font-weight=\"bold\"");
    Text(out, kLeft, kMoneyTop - 8, "coins and income per second (log scale)", "start",
         " font-weight=\"bold\"");
    Axes(out, c);
    Series(
        out, run, c, [](const Sample& s) { return static_cast<double>(s.coins); }, kCoinsColour);
    Series(
        out, run, c, [](const Sample& s) { return s.incomePerSecond; }, kIncomeColour);
    PartLevels(out, run, c);
    Marks(out, run, c);
    if (run.visits.size() > 1)
        Sessions(out, run, c);
    Keys(out, kLeft + 360, kMoneyTop - 8,
         {{kCoinsColour, "coins on the current map"}, {kIncomeColour, "income per second"}});
    Keys(out, kLeft, kHeight - 20,
         {{kPartColour, "part"},
          {kIncomeUpColour, "income upgrade"},
          {kMergeColour, "merge"},
          {kMapColour, "map bought"},
          {kInterColour, "interstitial"},
          {kOfferColour, "rewarded offer"}});
    if (run.visits.size() > 1)
        Keys(out, kLeft + 760, kMoneyTop - 8, {{kSessionColour, "session"}});
    out << "</svg>\n";
    return out.str();
}

} // namespace balance
