#include "tools/balance/Report.h"

#include "game/foundation/UITools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace balance {

namespace {

// The pacing an active first session must have.
constexpr double kFirstPartWithin = 5.0;
constexpr double kFirstIncomeAfterPart = 2.0;
constexpr double kFirstMergeWithin = 90.0;
constexpr double kSecondMapWithin = 15.0 * 60.0;
constexpr double kMapRatioLow = 1.3;
constexpr double kMapRatioHigh = 2.5;
constexpr double kWaitHorizon = 60.0 * 60.0;
constexpr double kLongestWait = 5.0 * 60.0;
constexpr double kNoInterstitialBefore = 4.0 * 60.0;
constexpr double kInterstitialGap = 150.0;
constexpr int kInterstitialsPerHour = 24;
// The pacing of a player who comes back a few times a day.
constexpr int kCasualSecondMapDay = 1;
constexpr int kCasualLastMapFirstDay = 3;
constexpr int kCasualLastMapLastDay = 10;

// Takes the slot index that Session::Watch stores in Event::upgrade for a reward offer. Purchase
// events keep an upgrade level in that field, so it must not be passed here for them.
const char* UpgradeName(int type) {
    switch (type) {
    case 0:
        return "Parts";
    case 1:
        return "Income";
    default:
        return "Merge";
    }
}

// The precision comes from the argument through the asterisk; snprintf cuts an overlong number to
// the buffer instead of writing past it.
std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string Seconds(double value) {
    return Fixed(value, 1) + " s";
}

std::string MapName(int level) {
    return "map " + std::to_string(level + 1);
}

// Goes by the kind alone, so an upgrade with a cost of 0 also ends a wait in LongestWait.
bool IsPurchase(const Event& e) {
    return e.kind == Event::Kind::Part || e.kind == Event::Kind::Income || e.kind == Event::Kind::Merge ||
           e.kind == Event::Kind::Map;
}

// The pointer refers into run.events, so it is valid only while that vector is left unchanged.
// Null means that no such event happened.
const Event* First(const Run& run, Event::Kind kind) {
    for (const Event& e : run.events)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

std::vector<double> TimesOf(const Run& run, Event::Kind kind) {
    std::vector<double> times;
    for (const Event& e : run.events)
        if (e.kind == kind)
            times.push_back(e.time);
    return times;
}

// Text that already fills the width comes back unchanged, with no space added, so a column must be
// wider than its longest entry to stay apart from the next.
std::string Pad(std::string text, std::size_t width) {
    // Widths count characters, and the table is plain ASCII but for the detail column.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

} // namespace

// Drops what it cannot show instead of rounding up: 75.25 s gives 752 tenths and "1:15.2", and
// 3725.9 s gives "1:02:05". Negative input shows as zero.
std::string Clock(double seconds) {
    const double s = std::max(0.0, seconds);
    char buffer[32];
    if (s >= 3600.0) {
        const auto whole = static_cast<long long>(s);
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        // The small addition keeps a product that lands just under a whole tenth, through binary
        // rounding, from losing that tenth to floor.
        const auto tenths = static_cast<long long>(std::floor(s * 10.0 + 1e-6));
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%lld", tenths / 600, tenths / 10 % 60, tenths % 10);
    }
    return buffer;
}

std::string Coins(std::uint64_t amount) {
    return "$" + Tovalin::UI::Tools::UITools::ShrinkWorker(amount);
}

double WallClockAt(const Run& run, double playTime) {
    const Visit* at = run.visits.empty() ? nullptr : &run.visits.front();
    for (const Visit& v : run.visits)
        if (v.start <= playTime)
            at = &v;
    return at ? at->clock + (playTime - at->start) : playTime;
}

int DayOf(double clock) {
    return static_cast<int>(std::floor(clock / 86400.0)) + 1;
}

std::string DayAndHour(double clock) {
    const auto minutes = static_cast<long long>(std::floor(std::fmod(std::max(clock, 0.0), 86400.0) / 60.0));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "day %d %02lld:%02lld", DayOf(clock), minutes / 60, minutes % 60);
    return buffer;
}

std::vector<Milestone> Milestones(const Run& run) {
    std::vector<Milestone> list;
    if (const Event* e = First(run, Event::Kind::Part))
        list.push_back({e->time, "first part", MapName(e->level) + ", " + Coins(e->cost)});
    if (run.firstIncome >= 0)
        list.push_back({run.firstIncome, "first income", "+" + Coins(run.firstIncomeAmount)});
    if (const Event* e = First(run, Event::Kind::Merge))
        list.push_back({e->time, "first merge", MapName(e->level) + ", " + Coins(e->cost)});
    double previousMap = 0;
    int interstitials = 0;
    // Over many sessions, the ads would drown the table: the summary counts them.
    const bool casual = run.options.strategy == Strategy::Casual;
    for (const Event& e : run.events) {
        if (casual && (e.kind == Event::Kind::Interstitial || e.kind == Event::Kind::RewardedOffer))
            continue;
        switch (e.kind) {
        case Event::Kind::Map:
            list.push_back({e.time, MapName(e.level) + " bought",
                            Coins(e.cost) + ", " + Clock(e.time - previousMap) + " on " +
                                MapName(e.level - 1) +
                                (casual ? ", " + DayAndHour(WallClockAt(run, e.time)) : "")});
            previousMap = e.time;
            break;
        case Event::Kind::Interstitial:
            list.push_back({e.time, "interstitial " + std::to_string(++interstitials),
                            Clock(e.time + run.gameSceneAt) + " into the session"});
            break;
        case Event::Kind::RewardedOffer:
            // Buttons that pop up together (within half a second) make one line.
            if (!list.empty() && list.back().what == "rewarded offer" && e.time - list.back().time < 0.5 &&
                list.back().detail.find(UpgradeName(e.upgrade)) == std::string::npos)
                list.back().detail.insert(list.back().detail.find(" on "),
                                          std::string(", ") + UpgradeName(e.upgrade));
            else
                list.push_back({e.time, "rewarded offer",
                                std::string(UpgradeName(e.upgrade)) + " on " + MapName(e.level)});
            break;
        default:
            break;
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const Milestone& a, const Milestone& b) { return a.time < b.time; });
    return list;
}

std::vector<double> MapTimes(const Run& run) {
    return TimesOf(run, Event::Kind::Map);
}

// Walks the purchases in time order and keeps the widest gap, starting from time 0. Purchases at
// 10 s and 70 s in a 100 s run give gaps of 10, 60 and 30, so the result is 60 s from 10 s. Of
// equal gaps the earliest wins.
Wait LongestWait(const Run& run, double horizon) {
    const double end = std::min(horizon, run.options.playSeconds);
    Wait longest;
    double last = 0;
    for (const Event& e : run.events) {
        if (!IsPurchase(e))
            continue;
        // Stopping here relies on the events being in time order; the stretch that crosses the end
        // is measured after the loop.
        if (e.time > end)
            break;
        if (e.time - last > longest.seconds)
            longest = {e.time - last, last};
        last = e.time;
    }
    if (end - last > longest.seconds)
        longest = {end - last, last};
    return longest;
}

Busiest BusiestHour(const std::vector<double>& times) {
    Busiest busiest;
    std::size_t first = 0;
    for (std::size_t last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= 3600.0)
            ++first;
        const int count = static_cast<int>(last - first + 1);
        if (count > busiest.count)
            busiest = {count, times[first]};
    }
    return busiest;
}

std::vector<int> InterstitialsByHour(const Run& run) {
    std::vector<int> hours(static_cast<std::size_t>(std::ceil(run.options.playSeconds / 3600.0 - 1e-9)), 0);
    for (double t : TimesOf(run, Event::Kind::Interstitial)) {
        const auto hour = static_cast<std::size_t>(t / 3600.0);
        if (hour < hours.size())
            ++hours[hour];
    }
    return hours;
}

std::vector<MapSummary> MapSummaries(const Run& run) {
    std::vector<MapSummary> maps;
    const auto of = [&](int level) -> MapSummary& {
        if (maps.size() <= static_cast<std::size_t>(level))
            maps.resize(static_cast<std::size_t>(level) + 1);
        return maps[static_cast<std::size_t>(level)];
    };
    for (const Event& e : run.events) {
        if (e.kind == Event::Kind::Part)
            ++of(e.level).parts;
        else if (e.kind == Event::Kind::Merge)
            ++of(e.level).merges;
        else if (e.kind == Event::Kind::Income)
            ++of(e.level).incomes;
    }
    std::vector<double> partSeconds;
    for (const Sample& s : run.samples) {
        MapSummary& m = of(s.level);
        m.played += 1.0;
        m.mostParts = std::max(m.mostParts, s.parts.size());
        if (partSeconds.size() < maps.size())
            partSeconds.resize(maps.size());
        partSeconds[static_cast<std::size_t>(s.level)] += static_cast<double>(s.parts.size());
        for (int level : s.parts)
            if (level > m.highestLevel) {
                m.highestLevel = level;
                m.highestAt = s.time;
            }
    }
    for (std::size_t i = 0; i < maps.size() && i < partSeconds.size(); ++i)
        if (maps[i].played > 0)
            maps[i].averageParts = partSeconds[i] / maps[i].played;
    return maps;
}

// The day (with its fraction) a map was bought on, if it was.
std::optional<double> DayBought(const Run& run, int map) {
    for (const Event& e : run.events)
        if (e.kind == Event::Kind::Map && e.level + 1 == map)
            return WallClockAt(run, e.time) / 86400.0 + 1.0;
    return std::nullopt;
}

std::vector<Goal> CasualGoals(const Run& run) {
    std::vector<Goal> goals;
    const double lastDay = run.visits.empty() ? 0.0 : DayOf(run.visits.back().clock);
    const auto byDay = [&](std::string id, int map, int firstDay, int lastAllowed, std::string what) {
        const std::optional<double> day = DayBought(run, map);
        Goal goal{std::move(what),
                  day ? DayAndHour((*day - 1.0) * 86400.0) : "not reached",
                  day && std::floor(*day) >= firstDay && std::floor(*day) <= lastAllowed,
                  day || lastDay >= lastAllowed,
                  std::move(id),
                  day,
                  "day"};
        goals.push_back(std::move(goal));
    };
    byDay("casualMap2", 2, 1, kCasualSecondMapDay, "map 2 bought on day 1");
    const int last = std::max(run.mapCount, 2);
    byDay("casualLastMap", last, kCasualLastMapFirstDay, kCasualLastMapLastDay,
          "the last map (map " + std::to_string(last) + ") bought between day 3 and day 10");
    return goals;
}

std::vector<Goal> Goals(const Run& run) {
    if (run.options.strategy == Strategy::Casual)
        return CasualGoals(run);
    std::vector<Goal> goals;
    // A goal of reaching something by a time is missed, not open, once the run has played past
    // that time without reaching it.
    const auto within = [&](std::string id, std::string what, double measured, bool reached, double limit,
                            bool tellable) {
        Goal goal{std::move(what),
                  reached ? Seconds(measured) : "not reached",
                  reached && measured <= limit,
                  reached || tellable,
                  std::move(id),
                  std::nullopt};
        if (reached)
            goal.figure = measured;
        goals.push_back(std::move(goal));
    };
    const double played = run.options.playSeconds;
    const Event* part = First(run, Event::Kind::Part);
    within("firstPart", "first part within 5 s of the game scene", part ? part->time : 0, part,
           kFirstPartWithin, played >= kFirstPartWithin);
    within("firstIncome", "first income within 2 s after the first part",
           part ? run.firstIncome - part->time : 0, part && run.firstIncome >= 0, kFirstIncomeAfterPart,
           part && played >= part->time + kFirstIncomeAfterPart);
    const Event* merge = First(run, Event::Kind::Merge);
    within("firstMerge", "first merge within 90 s", merge ? merge->time : 0, merge, kFirstMergeWithin,
           played >= kFirstMergeWithin);
    const std::vector<double> maps = MapTimes(run);
    within("map2", "map 2 bought within 15 min", maps.empty() ? 0 : maps[0], !maps.empty(), kSecondMapWithin,
           played >= kSecondMapWithin);
    for (std::size_t i = 1; i < maps.size(); ++i) {
        const double before = maps[i - 1] - (i >= 2 ? maps[i - 2] : 0.0);
        const double ratio = (maps[i] - maps[i - 1]) / before;
        Goal goal{"map " + std::to_string(i + 2) + " takes 1.3x to 2.5x as long as map " +
                      std::to_string(i + 1),
                  Fixed(ratio, 2) + "x (" + Clock(maps[i] - maps[i - 1]) + ")",
                  ratio >= kMapRatioLow && ratio <= kMapRatioHigh,
                  true,
                  "map" + std::to_string(i + 2),
                  ratio,
                  "x"};
        goals.push_back(std::move(goal));
    }
    const Wait wait = LongestWait(run, kWaitHorizon);
    goals.push_back({"no wait over 5 min between purchases in the first hour",
                     Seconds(wait.seconds) + " from " + Clock(wait.from) +
                         (played < kWaitHorizon ? " (of " + Clock(played) + ")" : ""),
                     wait.seconds <= kLongestWait, true, "longestWait", wait.seconds});
    const std::vector<double> inters = TimesOf(run, Event::Kind::Interstitial);
    const double firstInter = inters.empty() ? 0 : inters[0] + run.gameSceneAt;
    Goal first{"no interstitial in the first 4 min of the session",
               inters.empty() ? "none" : "first at " + Clock(firstInter),
               inters.empty() || firstInter >= kNoInterstitialBefore,
               true,
               "firstInterstitial",
               std::nullopt};
    if (!inters.empty())
        first.figure = firstInter;
    goals.push_back(std::move(first));
    double gap = -1;
    for (std::size_t i = 1; i < inters.size(); ++i)
        gap = gap < 0 ? inters[i] - inters[i - 1] : std::min(gap, inters[i] - inters[i - 1]);
    Goal spacing{"at least 150 s between interstitials",
                 gap < 0 ? "fewer than two" : Seconds(gap),
                 gap < 0 || gap >= kInterstitialGap,
                 true,
                 "interstitialGap",
                 std::nullopt};
    if (gap >= 0)
        spacing.figure = gap;
    goals.push_back(std::move(spacing));
    const Busiest busiest = BusiestHour(inters);
    goals.push_back({"at most 24 interstitials in any hour of play",
                     std::to_string(busiest.count) + (busiest.count ? " from " + Clock(busiest.from) : ""),
                     busiest.count <= kInterstitialsPerHour, true, "interstitialsPerHour",
                     static_cast<double>(busiest.count), ""});
    return goals;
}

bool GoalsApply(const Run& run) {
    return run.options.strategy != Strategy::Idle;
}

std::string MilestonesTable(const Run& run) {
    std::ostringstream out;
    out << "sculpture-balance: " << StrategyName(run.options.strategy) << " bot, seed " << run.options.seed
        << ", " << Clock(run.options.playSeconds) << " of play";
    if (run.options.strategy == Strategy::Casual)
        out << " in " << run.options.days << " days of " << run.options.sessionsPerDay << " sessions of "
            << Clock(run.options.sessionSeconds);
    if (run.gameSceneAt >= 0)
        out << " (the game scene appeared " << Seconds(run.gameSceneAt) << " after launch)";
    out << "\n\n";
    out << "  " << Pad("play time", 11) << Pad("milestone", 22) << "detail\n";
    for (const Milestone& m : Milestones(run))
        out << "  " << Pad(Clock(m.time), 11) << Pad(m.what, 22) << m.detail << "\n";

    int parts = 0, incomes = 0, merges = 0, maps = 0, inters = 0, offers = 0;
    for (const Event& e : run.events) {
        parts += e.kind == Event::Kind::Part;
        incomes += e.kind == Event::Kind::Income;
        merges += e.kind == Event::Kind::Merge;
        maps += e.kind == Event::Kind::Map;
        inters += e.kind == Event::Kind::Interstitial;
        offers += e.kind == Event::Kind::RewardedOffer;
    }
    out << "\n  purchases: " << parts << " parts, " << incomes << " income, " << merges << " merges, " << maps
        << " maps; " << inters << " interstitials, " << offers << " rewarded offers\n";
    if (run.options.playSeconds > 3600.0) {
        out << "  interstitials by hour of play:";
        const std::vector<int> hours = InterstitialsByHour(run);
        for (std::size_t i = 0; i < hours.size(); ++i)
            out << (i ? ", " : " ") << hours[i];
        out << "\n";
    }
    if (!run.samples.empty()) {
        const Sample& last = run.samples.back();
        out << "  at the end: " << MapName(last.level) << ", " << Coins(last.coins) << ", "
            << Coins(static_cast<std::uint64_t>(std::llround(last.incomePerSecond))) << "/s, parts [";
        for (std::size_t i = 0; i < last.parts.size(); ++i)
            out << (i ? " " : "") << last.parts[i];
        out << "]; " << Coins(run.earned) << " earned in all\n";
    }
    const std::vector<MapSummary> played = MapSummaries(run);
    if (!played.empty()) {
        out << "\n  " << Pad("map", 6) << Pad("played", 10) << Pad("parts", 7) << Pad("merges", 8)
            << Pad("income", 8) << Pad("parts held", 12) << "highest part level\n";
        for (std::size_t i = 0; i < played.size(); ++i) {
            const MapSummary& m = played[i];
            out << "  " << Pad(std::to_string(i + 1), 6) << Pad(Clock(m.played), 10)
                << Pad(std::to_string(m.parts), 7) << Pad(std::to_string(m.merges), 8)
                << Pad(std::to_string(m.incomes), 8)
                << Pad(Fixed(m.averageParts, 1) + " (" + std::to_string(m.mostParts) + ")", 12)
                << m.highestLevel;
            if (m.highestLevel > 0)
                out << " at " << Clock(m.highestAt);
            out << "\n";
        }
    }
    if (run.options.strategy == Strategy::Casual) {
        out << "\n  " << Pad("session", 9) << Pad("launched", 14) << Pad("away", 10)
            << Pad("welcome back", 20) << "map at the end\n";
        int previousLevel = 0;
        for (std::size_t i = 0; i < run.visits.size(); ++i) {
            const Visit& v = run.visits[i];
            int level = previousLevel;
            for (const Sample& sample : run.samples)
                if (sample.time <= v.end)
                    level = sample.level;
            previousLevel = level;
            out << "  " << Pad(std::to_string(i + 1), 9) << Pad(DayAndHour(v.clock), 14)
                << Pad(v.collected ? Clock(static_cast<double>(v.away)) : "", 10)
                << Pad(v.collected ? "+" + Coins(v.collected) + (v.doubled ? " (x2)" : "") : "", 20)
                << MapName(level) << "\n";
        }
    }
    if (GoalsApply(run)) {
        out << (run.options.strategy == Strategy::Casual ? "\n  goals of a casual player:\n"
                                                         : "\n  goals of an active first session:\n");
        for (const Goal& g : Goals(run))
            out << "  "
                << (g.met       ? "  ok    "
                    : g.reached ? "  MISSED"
                                : "  open  ")
                << "  " << Pad(g.what, 56) << g.measured << "\n";
    }
    return out.str();
}

} // namespace balance
