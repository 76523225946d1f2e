#pragma once
// The analytics service client: one process-wide instance that reports named events, each with
// an optional map of text keys to text or integer values. Every report becomes one JSON line,
//   {"time":"2024-03-05T14:07:09.120Z","event":"part_purchased","properties":{"level":5}}
// appended to <data folder>/analytics.jsonl ("properties" left out for an event without a map).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::analytics {

using Value = std::variant<std::string, std::int32_t>;

// Keys keep the order in which they were first set.
class Properties {
public:
    Properties() = default;
    Properties(std::initializer_list<std::pair<std::string, Value>> entries);

    // Replaces the value of a key already present.
    void Set(std::string key, Value value);
    const Value* Find(std::string_view key) const;
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    friend bool operator==(const Properties&, const Properties&) = default;

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

class AnalyticsClient {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Created on first use.
    static AnalyticsClient& Instance();

    void ReportEvent(std::string_view name);
    void ReportEvent(std::string_view name, const Properties& properties);

    // <Application::persistentDataPath>/analytics.jsonl; empty while no data folder is set.
    static std::string FilePath();
    // The line a report becomes (without its newline).
    static std::string EncodeLine(std::chrono::system_clock::time_point time, std::string_view name,
                                  const Properties* properties);

    // Tests set a clock of their own; an empty one goes back to the wall clock (WallClock).
    void SetClock(Clock clock);
    // Reports made since start-up (or the last reset), written or not.
    std::int64_t reportedCount() const { return reported_; }
    // Forgets the count and the clock (engine reset).
    void Reset();

private:
    AnalyticsClient() = default;
    void Append(std::string_view name, const Properties* properties);

    Clock clock_;
    std::int64_t reported_ = 0;
    bool warnedNoFolder_ = false;
    bool warnedWrite_ = false;
};

} // namespace engine::analytics
