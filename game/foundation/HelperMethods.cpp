/*
 * Implements the SDK's helpers, the money text being the largest part. Both currency formatters
 * pick a row by size from one table, divide the amount by the row's divisor, let its NumberPattern
 * write the digits and append the unit; the tagged form then splits the text into monospace runs.
 * The frame pacing setters all write the same two Application fields, so the last call wins.
 */
#include "game/foundation/HelperMethods.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/foundation/NumberPattern.h"

#include <limits>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace OrvikSDK::Internal::Tools {

namespace {

// The SDK shows money with the same separators on every device.
const NumberCulture& SdkCulture() {
    static const NumberCulture culture{",", " "};
    return culture;
}

// `below` is an exclusive bound on the raw amount, before the division.
struct CurrencyRow {
    std::int64_t below;
    double divisor;
    NumberPattern pattern;
    const char* unit;
};

// Rows must stay in rising order of `below`, since RowFor takes the first that fits. From millions
// up, a single leading digit gets two decimals and longer numbers get one: 1234567 is 1,23M and
// 12345678 is 12,3M.
const CurrencyRow* CurrencyRows() {
    static const CurrencyRow rows[] = {
        {10'000, 1, NumberPattern("#,#"), ""},
        {1'000'000, 1e3, NumberPattern("0.#"), "K"},
        {10'000'000, 1e6, NumberPattern("0.##"), "M"},
        {1'000'000'000, 1e6, NumberPattern("0.#"), "M"},
        {10'000'000'000, 1e9, NumberPattern("0.##"), "B"},
        {1'000'000'000'000, 1e9, NumberPattern("0.#"), "B"},
        {10'000'000'000'000, 1e12, NumberPattern("0.##"), "T"},
        {std::numeric_limits<std::int64_t>::max(), 1e12, NumberPattern("0.#"), "T"},
    };
    return rows;
}

const CurrencyRow& RowFor(std::int64_t num) {
    const CurrencyRow* row = CurrencyRows();
    // The second test stops at the last row, so the largest int64 gets a row too instead of
    // running off the table.
    while (num >= row->below && row->below != std::numeric_limits<std::int64_t>::max())
        ++row;
    return *row;
}

// The search resumes after the inserted text; the comma's replacement contains a comma itself and
// would otherwise be replaced forever.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

constexpr std::string_view kOpen = "<mspace=0.6em>";
constexpr std::string_view kClose = "</mspace>";

} // namespace

bool HelperMethods::IsMobile() {
#if defined(__ANDROID__) || (defined(__APPLE__) && TARGET_OS_IPHONE)
    return true;
#else
    // Read at the time of the call, so the answer can change from one call to the next.
    return engine::Input::touchCount() > 0;
#endif
}

engine::Vector2 HelperMethods::WorldToScreen(const engine::Vector3& point3D, const engine::Camera& _camera) {
    const engine::Vector3 screen = _camera.WorldToScreenPoint(point3D);
    return {screen.x, screen.y};
}

engine::Vector3 HelperMethods::ScreenToWorld(const engine::Vector2& point2D, const engine::Camera& _camera) {
    const float depth = -_camera.transform()->position().z;
    return _camera.ScreenToWorldPoint({point2D.x, point2D.y, depth});
}

// The parameters are taken by value so that the coroutine owns them across the wait. An empty
// action is skipped, as calling it would throw.
engine::Routine HelperMethods::WaitAndDo(float time, std::function<void()> action) {
    co_await engine::WaitForSeconds(time);
    if (action)
        action();
}

engine::Routine HelperMethods::WaitUpdateAndDo(std::function<void()> action) {
    co_await engine::WaitForFixedUpdate();
    if (action)
        action();
}

void HelperMethods::SetVsync1() {
    engine::Application::vSyncCount = 1;
    engine::Application::targetFrameRate = -1;
}

void HelperMethods::SetVsync2() {
    engine::Application::vSyncCount = 2;
    engine::Application::targetFrameRate = -1;
}

void HelperMethods::SetVsync0_Default() {
    engine::Application::vSyncCount = 0;
    engine::Application::targetFrameRate = -1;
}

void HelperMethods::SetFPS60() {
    engine::Application::vSyncCount = 0;
    engine::Application::targetFrameRate = 60;
}

void HelperMethods::SetFPS120() {
    engine::Application::vSyncCount = 0;
    engine::Application::targetFrameRate = 120;
}

std::string HelperMethods::CurrencyFormat(std::int64_t num) {
    // Zero would come out empty under the first row's pattern, which has no 0 placeholder, and a
    // negative amount would match that row whatever its size.
    if (num <= 0)
        return std::to_string(num);
    const CurrencyRow& row = RowFor(num);
    std::string text(kOpen);
    row.pattern.AppendTo(text, static_cast<double>(num) / row.divisor, SdkCulture());
    text += kClose;
    text += row.unit;
    // Separators step out of the monospace run and a new run starts after them.
    ReplaceAll(text, ",", std::string(kClose) + "," + std::string(kOpen));
    // The tags hold neither commas nor spaces, so this pass meets only group separators. 1234
    // starts as one run holding "1 234" and ends as two runs with the space between them.
    ReplaceAll(text, " ", std::string(kClose) + " " + std::string(kOpen));
    return text;
}

std::string HelperMethods::CurrencyFormatNoTag(std::int64_t num) {
    if (num <= 0)
        return std::to_string(num);
    const CurrencyRow& row = RowFor(num);
    std::string text;
    row.pattern.AppendTo(text, static_cast<double>(num) / row.divisor, SdkCulture());
    text += row.unit;
    return text;
}

std::uint64_t HelperMethods::RandomBits64() {
    // The engine's generator, so that seeded runs repeat; sixteen bits per draw.
    std::uint64_t bits = 0;
    // The first draw ends up in the top sixteen bits. Shuffle needs two such numbers, so eight
    // draws, for each element.
    for (int i = 0; i < 4; ++i)
        bits = (bits << 16) | static_cast<std::uint64_t>(engine::Random::Range(0, 1 << 16));
    return bits;
}

} // namespace OrvikSDK::Internal::Tools
