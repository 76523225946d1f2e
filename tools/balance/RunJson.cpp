#include "tools/balance/RunJson.h"

#include "tools/balance/Report.h"

#include <nlohmann/json.hpp>

namespace balance {

namespace {

using Json = nlohmann::ordered_json;

// A time that may never have come (-1 or absent) as a number or null.
Json TimeOrNull(double seconds) {
    return seconds < 0 ? Json() : Json(seconds);
}

Json FirstTime(const Run& run, Event::Kind kind) {
    for (const Event& e : run.events)
        if (e.kind == kind)
            return e.time;
    return {};
}

} // namespace

std::string RunJson(const Run& run, const std::vector<Override>& overrides) {
    Json doc;
    Json& setup = doc["run"];
    setup["strategy"] = StrategyName(run.options.strategy);
    setup["seed"] = run.options.seed;
    setup["playSeconds"] = run.options.playSeconds;
    setup["content"] = run.options.contentDir.empty() ? "shipped" : run.options.contentDir;
    setup["overrides"] = Json::array();
    for (const Override& o : overrides)
        setup["overrides"].push_back(o.text);
    setup["gameSceneAt"] = TimeOrNull(run.gameSceneAt);
    setup["frames"] = run.frames;
    if (!run.error.empty()) {
        doc["error"] = run.error;
        return doc.dump(2) + "\n";
    }

    doc["milestones"] = Json::array();
    for (const Milestone& m : Milestones(run))
        doc["milestones"].push_back({{"time", m.time}, {"what", m.what}, {"detail", m.detail}});

    doc["maps"] = Json::array();
    double previous = 0;
    for (const Event& e : run.events) {
        if (e.kind != Event::Kind::Map)
            continue;
        doc["maps"].push_back({{"map", e.level + 1},
                               {"boughtAt", e.time},
                               {"took", e.time - previous},
                               {"cost", e.cost},
                               {"clock", WallClockAt(run, e.time)}});
        previous = e.time;
    }

    // Each launch: its day, the wall clock at it (seconds since midnight of day 1), its play
    // and what the welcome-back window paid.
    doc["visits"] = Json::array();
    for (const Visit& v : run.visits)
        doc["visits"].push_back({{"day", v.day},
                                 {"clock", v.clock},
                                 {"start", v.start},
                                 {"end", v.end},
                                 {"away", v.away},
                                 {"collected", v.collected},
                                 {"doubled", v.doubled}});

    Json& goals = doc["goals"];
    goals["apply"] = GoalsApply(run);
    goals["list"] = Json::array();
    for (const Goal& g : Goals(run))
        goals["list"].push_back({{"id", g.id},
                                 {"what", g.what},
                                 {"figure", g.figure ? Json(*g.figure) : Json()},
                                 {"unit", g.unit},
                                 {"measured", g.measured},
                                 {"met", g.met},
                                 {"reached", g.reached}});

    Json& totals = doc["totals"];
    const auto count = [&](Event::Kind kind) {
        int n = 0;
        for (const Event& e : run.events)
            n += e.kind == kind;
        return n;
    };
    totals["parts"] = count(Event::Kind::Part);
    totals["income"] = count(Event::Kind::Income);
    totals["merges"] = count(Event::Kind::Merge);
    totals["maps"] = count(Event::Kind::Map);
    totals["interstitials"] = count(Event::Kind::Interstitial);
    totals["rewardedOffers"] = count(Event::Kind::RewardedOffer);
    totals["earned"] = run.earned;
    totals["firstPart"] = FirstTime(run, Event::Kind::Part);
    totals["firstIncome"] = TimeOrNull(run.firstIncome);
    totals["firstMerge"] = FirstTime(run, Event::Kind::Merge);
    totals["longestWait"] = LongestWait(run, run.options.playSeconds).seconds;

    Json& final = doc["final"];
    if (!run.samples.empty()) {
        const Sample& last = run.samples.back();
        final["time"] = last.time;
        final["map"] = last.level + 1;
        final["coins"] = last.coins;
        final["incomePerSecond"] = last.incomePerSecond;
        final["parts"] = last.parts;
    }
    final["save"] = run.finalState.empty() ? Json() : Json::parse(run.finalState);
    return doc.dump(2) + "\n";
}

} // namespace balance
