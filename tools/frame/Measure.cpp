#include "tools/frame/Measure.h"

#include "engine/core/GameObject.h"
#include "engine/files/ScratchFolder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/economy/UpgradesItem.h"
#include "game/interface/GameWindow.h"
#include "game/interface/IncomeCounter.h"
#include "game/sculptures/SculptureCore.h"
#include "tools/balance/Simulator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace frame {

namespace {

namespace fs = std::filesystem;

// Play allowed beyond the measured time, for the ads that hide the sculpture meanwhile.
constexpr double kRoomForAds = 120.0;

PixelBox ScreenBox(engine::GameObject* object) {
    auto* rect = engine::RectTransform::Of(object ? object->transform() : nullptr);
    if (!rect)
        return {};
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
            std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

// From the income counter's lower edge to the highest upgrade card's upper edge.
PixelBox Band(int width) {
    engine::Canvas::ForceUpdateCanvases();
    const IncomeCounter* counter = IncomeCounter::Instance();
    const auto cards = engine::FindObjectsOfType<UpgradesItem>();
    if (!counter || cards.empty())
        return {};
    PixelBox band{0, ScreenBox(counter->gameObject()).bottom, static_cast<float>(width), 1e9f};
    for (const UpgradesItem* card : cards)
        band.bottom = std::min(band.bottom, ScreenBox(card->gameObject()).top);
    return band;
}

// A copy of the save in a fresh temporary folder, with the current map's income level set
// when asked. Empty (and `error` set) when it cannot be made.
std::string CopySave(const MeasureOptions& options, std::string& error) {
    std::error_code ec;
    const std::string folder = engine::MakeScratchFolder("sculpture-frame");
    if (folder.empty()) {
        error = "cannot make a temporary folder";
        return {};
    }
    fs::copy(options.save, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy the save " + options.save + ": " + ec.message();
        fs::remove_all(folder, ec);
        return {};
    }
    try {
        // Played on as if the player had only just left it: no welcome back over the sculpture.
        nlohmann::ordered_json values;
        {
            std::ifstream prefs(fs::path(folder) / "prefs.json");
            values = nlohmann::ordered_json::parse(prefs);
        }
        for (const char* key : {"LastSaveTime", "OfflineEarnings", "OfflineAway"})
            values.erase(key);
        std::ofstream(fs::path(folder) / "prefs.json", std::ios::trunc) << values.dump();
        if (options.incomeLevel <= 0)
            return folder;
        const int level = values.at("Level").get<int>();
        std::ifstream in(fs::path(folder) / "data");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        if (level < 0 || level >= static_cast<int>(lines.size()))
            throw std::runtime_error("no record for the current map");
        auto record = nlohmann::ordered_json::parse(lines[static_cast<std::size_t>(level)]);
        record["Upgrades"]["Income"] = options.incomeLevel;
        lines[static_cast<std::size_t>(level)] = record.dump();
        std::ofstream out(fs::path(folder) / "data", std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        if (!out)
            throw std::runtime_error("cannot write it");
    } catch (const std::exception& e) {
        error = "cannot prepare the save " + options.save + ": " + e.what();
        fs::remove_all(folder, ec);
        return {};
    }
    return folder;
}

} // namespace

Measurement Measure(const MeasureOptions& options) {
    Measurement m;
    const std::string save = CopySave(options, m.error);
    if (save.empty())
        return m;

    balance::Options run;
    run.strategy = balance::Strategy::Active;
    run.buy = false;
    // Time enough for the measured frames whatever ads come between.
    run.playSeconds = options.settleSeconds + options.seconds + kRoomForAds;
    run.seed = options.seed;
    run.contentDir = options.contentDir;
    run.startFrom = save;
    run.screenWidth = options.width;
    run.screenHeight = options.height;

    Masks masks(options.width, options.height);
    Masks kept(0, 0), keptBuried(0, 0);
    double sumCover = 0, keptScore = -1, sumBuried = 0, sumOverInterface = 0, keptBuriedScore = 0;
    PixelBox extent; // of the sculpture over the whole run
    std::int64_t frame = 0;
    double measured = 0; // seconds of play in which the sculpture was in sight
    m.minFill = 1e9;
    run.onFrame = [&](double now) {
        if (m.band.empty())
            m.band = Band(options.width);
        if (now < options.settleSeconds || frame++ % std::max(options.every, 1) != 0)
            return true;
        const SculptureCore* sculpture = SculptureCore::Instance();
        const engine::Camera* camera = engine::Camera::main();
        const GameWindow* window = GameWindow::Current();
        if (!sculpture || !camera || !window || m.band.empty())
            return true;
        masks.Draw(*sculpture, *camera, *window, engine::UiLayout::Build(), m.band);
        const FrameFigures f = masks.Figures();
        if (f.visible == 0)
            return true;
        ++m.frames;
        measured += std::max(options.every, 1) / 60.0;
        const double cover = f.Cover(), fill = f.bounds.height() / m.band.height();
        sumCover += cover;
        m.maxCover = std::max(m.maxCover, cover);
        m.minFill = std::min(m.minFill, fill);
        extent =
            extent.empty()
                ? f.bounds
                : PixelBox{std::min(extent.left, f.bounds.left), std::min(extent.top, f.bounds.top),
                           std::max(extent.right, f.bounds.right), std::max(extent.bottom, f.bounds.bottom)};
        // Past the sides the masks see nothing: the triangles' own corners say how far. Less than
        // a whole pixel out is nothing lost.
        m.overflow = std::max({m.overflow, static_cast<double>(m.band.top - f.bounds.top),
                               static_cast<double>(f.bounds.bottom - m.band.bottom),
                               std::floor(static_cast<double>(-f.reach.left)),
                               std::floor(static_cast<double>(f.reach.right) - options.width)});
        if (f.labels > 0) {
            ++m.labelFrames;
            const double buried = f.LabelsOverLabels(), over = f.LabelsOverInterface();
            sumBuried += buried;
            sumOverInterface += over;
            m.maxBuried = std::max(m.maxBuried, buried);
            m.maxOverInterface = std::max(m.maxOverInterface, over);
            if (!options.masksPng.empty() && buried > keptBuriedScore) {
                keptBuriedScore = buried;
                keptBuried = masks;
            }
        }
        const double score = cover > 0 ? 1.0 + cover : 1.0 - fill;
        if (!options.masksPng.empty() && score > keptScore) {
            keptScore = score;
            kept = masks;
        }
        return measured < options.seconds;
    };
    const balance::Run done = balance::Simulate(run);
    std::error_code ec;
    fs::remove_all(save, ec);
    if (!done.error.empty()) {
        m.error = done.error;
        return m;
    }
    if (m.frames == 0) {
        m.error = m.band.empty() ? "the game shows no income counter or upgrade cards"
                                 : "the sculpture was never in sight";
        m.minFill = 0;
        return m;
    }
    m.meanCover = sumCover / m.frames;
    if (m.labelFrames > 0) {
        m.meanBuried = sumBuried / m.labelFrames;
        m.meanOverInterface = sumOverInterface / m.labelFrames;
    }
    m.fill = extent.height() / m.band.height();
    m.offset = ((extent.top + extent.bottom) - (m.band.top + m.band.bottom)) * 0.5 / m.band.height();
    if (!options.masksPng.empty() && !kept.WritePng(options.masksPng))
        m.error = "cannot write the masks to " + options.masksPng;
    const std::string buriedPng = fs::path(options.masksPng).replace_extension().string() + "-buried.png";
    if (!options.masksPng.empty() && keptBuriedScore > 0 && m.error.empty() &&
        !keptBuried.WritePng(buriedPng))
        m.error = "cannot write the masks to " + buriedPng;
    return m;
}

} // namespace frame
