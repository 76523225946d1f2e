#include "tools/frame/Tool.h"

#include "engine/files/ScratchFolder.h"
#include "tools/balance/Report.h"
#include "tools/frame/Measure.h"
#include "tools/frame/Snapshots.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace frame {

namespace {

namespace fs = std::filesystem;

// The goals the figures are held to.
constexpr double kMeanCoverGoal = 0.15;
constexpr double kMaxCoverGoal = 0.30;
constexpr double kFillGoal = 0.55;
constexpr double kMeanBuriedGoal = 0.02;
constexpr double kMaxBuriedGoal = 0.10;

struct Size {
    int width = 0, height = 0;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

struct Arguments {
    std::string saves;
    std::string contentDir;
    std::string masks;
    std::vector<int> maps; // level indices; empty: every map
    std::vector<Size> labelSizes{{1080, 2400}, {720, 1280}, {1536, 2048}};
    std::vector<Size> framingSizes{{1080, 1920}, {1080, 2400}, {1536, 2048}};
    double seconds = 60, framingSeconds = 10;
    int every = 3;
    std::uint64_t seed = 1;
    bool labels = true, framing = true, log = false, help = false;
    std::string error;
};

const char* Usage() {
    return "usage: sculpture-frame [--saves DIR] [--maps 1,2,…] [--only labels|framing]\n"
           "                       [--label-sizes WxH,…] [--framing-sizes WxH,…] [--seconds S]\n"
           "                       [--framing-seconds S] [--every N] [--masks DIR]\n"
           "                       [--content DIR] [--seed N] [--log]\n"
           "\n"
           "Measures how the sculpture is seen, on every map, with the sculpture as grown as the\n"
           "active bot of sculpture-balance has it when the next map becomes affordable (on the\n"
           "last map: once the bot has played it as long as the map before).\n"
           "\n"
           "  labels   the share of the sculpture's visible pixels (parts and base) that the\n"
           "           floating labels cover, on average and at most, over a run of tapping\n"
           "           (goal: at most 15 % on average, never above 30 %); the share of the\n"
           "           labels buried under other labels (goal: at most 2 % on average, never\n"
           "           above 10 %); and the share of them drawn over the counters, the settings\n"
           "           button and the cards (goal: none)\n"
           "  framing  the height of the room the sculpture takes as it moves over the band\n"
           "           between the income counter and the upgrade cards, with each of the map's base\n"
           "           tiers, and whether it stays wholly inside the band (goal: at least 55 %,\n"
           "           inside)\n"
           "\n"
           "  --saves DIR          the bot's saves: made there first when DIR holds none (a few\n"
           "                       hours of play, half a minute), read from it when it does;\n"
           "                       DIR/map-1, map-2, … are data folders for sculpture-idle\n"
           "                       --data-dir (default: made in a temporary folder, removed after)\n"
           "  --maps LIST          the maps to measure, counted from 1 (default: every map)\n"
           "  --only WHAT          labels or framing (default: both)\n"
           "  --label-sizes LIST   screens for the labels (default 1080x2400,720x1280,1536x2048)\n"
           "  --framing-sizes LIST screens for the framing (default 1080x1920,1080x2400,1536x2048)\n"
           "  --seconds S          measured play for the labels (default 60)\n"
           "  --framing-seconds S  measured play for each framing figure (default 10)\n"
           "  --every N            measure every Nth frame (default 3)\n"
           "  --masks DIR          write the masks of the worst frame of each run there\n"
           "                       (sculpture grey, interface blue, labels red, labels over the\n"
           "                       sculpture yellow, over labels white, over the counters or\n"
           "                       cards magenta), and of the frame whose labels bury one\n"
           "                       another the most beside it (NAME-buried.png)\n"
           "  --content DIR        another content folder (default: the shipped one)\n"
           "  --seed N             seeds the bot's game and the measured runs (default 1)\n"
           "  --log                the engine log on standard error\n";
}

std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        items.push_back(item);
    return items;
}

bool ParseSizes(const std::string& text, std::vector<Size>& sizes) {
    sizes.clear();
    for (const std::string& item : Split(text)) {
        const auto x = item.find('x');
        const auto w = x == std::string::npos ? std::nullopt : Number(item.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : Number(item.substr(x + 1));
        if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192 || *w != std::floor(*w) ||
            *h != std::floor(*h))
            return false;
        sizes.push_back({static_cast<int>(*w), static_cast<int>(*h)});
    }
    return !sizes.empty();
}

Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    for (std::size_t i = 0; i < args.size() && a.error.empty(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const auto take = [&] {
            if (i + 1 >= args.size()) {
                a.error = arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        const auto bad = [&](const char* expected) {
            a.error = arg + ": expected " + expected + ", found \"" + value + "\"";
        };
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--log") {
            a.log = true;
        } else if (arg == "--saves" || arg == "--content" || arg == "--masks") {
            if (take())
                (arg == "--saves" ? a.saves : arg == "--content" ? a.contentDir : a.masks) = value;
        } else if (arg == "--maps") {
            if (!take())
                break;
            for (const std::string& item : Split(value)) {
                const auto n = Number(item);
                if (!n || *n < 1 || *n > 1000 || *n != std::floor(*n)) {
                    bad("map numbers from 1, such as 1,3");
                    break;
                }
                a.maps.push_back(static_cast<int>(*n) - 1);
            }
            if (a.maps.empty() && a.error.empty())
                bad("map numbers from 1, such as 1,3");
        } else if (arg == "--only") {
            if (!take())
                break;
            if (value == "labels" || value == "framing") {
                a.labels = value == "labels";
                a.framing = value == "framing";
            } else {
                bad("labels or framing");
            }
        } else if (arg == "--label-sizes" || arg == "--framing-sizes") {
            if (take() && !ParseSizes(value, arg == "--label-sizes" ? a.labelSizes : a.framingSizes))
                bad("screen sizes such as 1080x2400,720x1280");
        } else if (arg == "--seconds" || arg == "--framing-seconds") {
            if (!take())
                break;
            const auto n = Number(value);
            if (!n || *n <= 0 || *n > 3600)
                bad("seconds above 0 and at most 3600");
            else
                (arg == "--seconds" ? a.seconds : a.framingSeconds) = *n;
        } else if (arg == "--every" || arg == "--seed") {
            if (!take())
                break;
            const auto n = Number(value);
            if (!n || *n != std::floor(*n) || *n < (arg == "--every" ? 1 : 0) || *n > 1e15)
                bad(arg == "--every" ? "a whole number of frames, 1 or more" : "a whole number of 0 or more");
            else if (arg == "--every")
                a.every = static_cast<int>(std::min(*n, 600.0));
            else
                a.seed = static_cast<std::uint64_t>(*n);
        } else {
            a.error = "unknown option \"" + arg + "\"";
        }
    }
    return a;
}

std::string Percent(double fraction) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", fraction * 100.0);
    return buffer;
}

std::string Pad(std::string text, std::size_t width) {
    while (text.size() < width)
        text += ' ';
    return text + ' ';
}

std::string Parts(const std::vector<int>& parts) {
    std::string text = "[";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? "," : "") + std::to_string(parts[i]);
    return text + "]";
}

// The number of base templates of each map's sculpture, read from the content.
std::vector<int> BaseTiers(const std::string& contentDir, std::string& error) {
    std::vector<int> tiers;
    const fs::path root = contentDir.empty() ? fs::path(SCULPTURE_SOURCE_CONTENT_DIR) : fs::path(contentDir);
    for (int level = 0;; ++level) {
        const fs::path file = root / "Levels" / ("Level_" + std::to_string(level) + ".json");
        std::ifstream in(file);
        if (!in)
            break;
        try {
            const std::string sculpture = nlohmann::json::parse(in).at("sculpture").get<std::string>();
            std::ifstream sculptureFile(root / (sculpture + ".json"));
            tiers.push_back(
                static_cast<int>(nlohmann::json::parse(sculptureFile).at("_baseTemplates").size()));
        } catch (const nlohmann::json::exception& e) {
            error = "cannot read the base tiers of " + file.string() + ": " + e.what();
            return {};
        }
    }
    return tiers;
}

// "ok", or which of the figures missed their goal (the first few of them).
std::string Verdict(const std::vector<std::string>& missed, std::size_t figures) {
    if (missed.empty())
        return "ok";
    std::string text = "MISSED on " + std::to_string(missed.size()) + " of " + std::to_string(figures) + ":";
    constexpr std::size_t kNamed = 6;
    for (std::size_t i = 0; i < missed.size() && i < kNamed; ++i)
        text += (i ? ", " : " ") + missed[i];
    return missed.size() > kNamed ? text + ", …" : text;
}

class Tool {
public:
    Tool(Arguments args, std::ostream& out, std::ostream& err) : a_(std::move(args)), out_(out), err_(err) {}

    int Run();

private:
    bool Saves(std::vector<SavedMoment>& moments);
    bool Labels(const std::vector<SavedMoment>& moments);
    bool Framing(const std::vector<SavedMoment>& moments);
    std::optional<Measurement> Run(const MeasureOptions& options, const std::string& what);
    // A run of a save at a screen size for `seconds`; its masks, when kept, are called `name`.
    MeasureOptions Options(const SavedMoment& moment, const Size& size, double seconds,
                           const std::string& name) const {
        MeasureOptions options;
        options.save = moment.folder;
        options.contentDir = a_.contentDir;
        options.width = size.width;
        options.height = size.height;
        options.seconds = seconds;
        options.every = a_.every;
        options.seed = a_.seed;
        options.masksPng = MasksFile(name);
        return options;
    }
    std::string MasksFile(const std::string& name) const {
        return a_.masks.empty() ? std::string() : (fs::path(a_.masks) / (name + ".png")).string();
    }

    Arguments a_;
    std::ostream& out_;
    std::ostream& err_;
};

bool Tool::Saves(std::vector<SavedMoment>& moments) {
    std::string error;
    moments = ReadSnapshots(a_.saves, error);
    if (error.empty() && moments.empty()) {
        err_ << "sculpture-frame: the active bot plays every map to make the saves…\n";
        SnapshotOptions options;
        options.folder = a_.saves;
        options.contentDir = a_.contentDir;
        options.seed = a_.seed;
        options.log = a_.log;
        moments = MakeSnapshots(options, error);
    }
    if (!error.empty()) {
        err_ << "sculpture-frame: " << error << '\n';
        return false;
    }
    return true;
}

std::optional<Measurement> Tool::Run(const MeasureOptions& options, const std::string& what) {
    const Measurement m = Measure(options);
    if (!m.error.empty()) {
        err_ << "sculpture-frame: " << what << ": " << m.error << '\n';
        return std::nullopt;
    }
    return m;
}

bool Tool::Labels(const std::vector<SavedMoment>& moments) {
    // Every run first (each figure is a table of its own), then the tables.
    std::vector<std::vector<Measurement>> runs;
    for (const SavedMoment& moment : moments) {
        runs.emplace_back();
        for (const Size& size : a_.labelSizes) {
            const std::string name = "map-" + std::to_string(moment.level + 1) + "-labels-" + size.Name();
            const auto m = Run(Options(moment, size, a_.seconds, name), name);
            if (!m)
                return false;
            runs.back().push_back(*m);
        }
    }
    struct Figure {
        const char* title;
        double meanGoal, maxGoal;
        double Measurement::*mean;
        double Measurement::*max;
    };
    const Figure figures[] = {
        {"Labels over the sculpture: the share of its visible pixels they cover", kMeanCoverGoal,
         kMaxCoverGoal, &Measurement::meanCover, &Measurement::maxCover},
        {"Labels over labels: the share of the labels' pixels under another label", kMeanBuriedGoal,
         kMaxBuriedGoal, &Measurement::meanBuried, &Measurement::maxBuried},
        {"Labels over the counters, the settings button and the cards: the share of the labels'\n"
         "pixels drawn there",
         0.0, 0.0, &Measurement::meanOverInterface, &Measurement::maxOverInterface},
    };
    for (const Figure& figure : figures) {
        if (&figure != figures)
            out_ << '\n';
        out_ << figure.title << ",\non average / at most, over " << a_.seconds << " s of tapping\n\n"
             << Pad("map", 4) << Pad("when", 9) << Pad("income", 7) << Pad("parts", 26);
        for (const Size& size : a_.labelSizes)
            out_ << Pad(size.Name(), 16);
        out_ << '\n';
        std::vector<std::string> missed;
        for (std::size_t i = 0; i < moments.size(); ++i) {
            const SavedMoment& moment = moments[i];
            out_ << Pad(std::to_string(moment.level + 1), 4) << Pad(balance::Clock(moment.playSeconds), 9)
                 << Pad(std::to_string(moment.incomeLevel), 7) << Pad(Parts(moment.parts), 26);
            for (std::size_t k = 0; k < a_.labelSizes.size(); ++k) {
                const double mean = runs[i][k].*figure.mean, max = runs[i][k].*figure.max;
                out_ << Pad(Percent(mean) + " / " + Percent(max), 16);
                if (mean > figure.meanGoal || max > figure.maxGoal)
                    missed.push_back("map " + std::to_string(moment.level + 1) + " at " +
                                     a_.labelSizes[k].Name());
            }
            out_ << '\n';
        }
        out_ << "\nGoal: ";
        if (figure.maxGoal > 0)
            out_ << "at most " << Percent(figure.meanGoal) << " on average, never above "
                 << Percent(figure.maxGoal);
        else
            out_ << "never";
        out_ << ": " << Verdict(missed, moments.size() * a_.labelSizes.size()) << '\n';
    }
    return true;
}

bool Tool::Framing(const std::vector<SavedMoment>& moments) {
    std::string error;
    const std::vector<int> tiers = BaseTiers(a_.contentDir, error);
    if (!error.empty()) {
        err_ << "sculpture-frame: " << error << '\n';
        return false;
    }
    out_ << "Framing over " << a_.framingSeconds
         << " s: the height of the room the sculpture takes (the bounds of all\n"
         << "its frames) over the band between the income counter and the cards (in brackets: the\n"
         << "least of one frame), how far it ever stood outside the band, and how far the middle of\n"
         << "that room stood below (+) or above (-) the band's middle, in band heights\n\n"
         << Pad("map", 4) << Pad("tier", 5);
    for (const Size& size : a_.framingSizes)
        out_ << Pad(size.Name(), 32);
    out_ << '\n';
    std::vector<std::string> missed;
    std::size_t figures = 0;
    for (const SavedMoment& moment : moments) {
        const int count = moment.level < static_cast<int>(tiers.size()) ? tiers[moment.level] : 1;
        for (int tier = 0; tier < count; ++tier) {
            out_ << Pad(std::to_string(moment.level + 1), 4) << Pad(std::to_string(tier), 5);
            for (const Size& size : a_.framingSizes) {
                const std::string name = "map-" + std::to_string(moment.level + 1) + "-tier-" +
                                         std::to_string(tier) + "-" + size.Name();
                MeasureOptions options = Options(moment, size, a_.framingSeconds, name);
                options.incomeLevel = 1 + 10 * tier;
                const auto m = Run(options, name);
                if (!m)
                    return false;
                ++figures;
                char figure[64];
                std::snprintf(figure, sizeof figure, "%s (%s) %s %+.0f%%", Percent(m->fill).c_str(),
                              Percent(m->minFill).c_str(),
                              m->overflow > 0
                                  ? ("out " + std::to_string(std::lround(m->overflow)) + "px").c_str()
                                  : "inside",
                              m->offset * 100.0);
                out_ << Pad(figure, 32) << std::flush;
                if (m->fill < kFillGoal || m->overflow > 0)
                    missed.push_back("map " + std::to_string(moment.level + 1) + " tier " +
                                     std::to_string(tier) + " at " + size.Name());
            }
            out_ << '\n';
        }
    }
    out_ << "\nGoal: at least " << Percent(kFillGoal)
         << " of the band, always inside it: " << Verdict(missed, figures) << '\n';
    return true;
}

int Tool::Run() {
    std::error_code ec;
    std::string temporary;
    if (a_.saves.empty()) {
        temporary = engine::MakeScratchFolder("sculpture-frame-saves");
        if (temporary.empty()) {
            err_ << "sculpture-frame: cannot make a temporary folder\n";
            return 1;
        }
        a_.saves = temporary;
    }
    if (!a_.masks.empty() && (fs::create_directories(a_.masks, ec), ec)) {
        err_ << "sculpture-frame: cannot make the folder " << a_.masks << ": " << ec.message() << '\n';
        return 1;
    }
    std::vector<SavedMoment> moments;
    bool ok = Saves(moments);
    if (ok && !a_.maps.empty()) {
        std::vector<SavedMoment> chosen;
        for (int level : a_.maps) {
            if (level >= static_cast<int>(moments.size())) {
                err_ << "sculpture-frame: there is no map " << level + 1 << '\n';
                ok = false;
                break;
            }
            chosen.push_back(moments[static_cast<std::size_t>(level)]);
        }
        moments = chosen;
    }
    if (ok && a_.labels)
        ok = Labels(moments);
    if (ok && a_.labels && a_.framing)
        out_ << '\n';
    if (ok && a_.framing)
        ok = Framing(moments);
    if (!temporary.empty())
        fs::remove_all(temporary, ec);
    return ok ? 0 : 1;
}

} // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Arguments parsed = Parse(args);
    if (!parsed.error.empty()) {
        err << "sculpture-frame: " << parsed.error << " (see --help)\n";
        return 2;
    }
    if (parsed.help) {
        out << Usage();
        return 0;
    }
    return Tool(parsed, out, err).Run();
}

} // namespace frame
