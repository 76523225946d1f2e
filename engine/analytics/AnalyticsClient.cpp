#include "engine/analytics/AnalyticsClient.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/WallClock.h"
#include "engine/files/Files.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::analytics {

Properties::Properties(std::initializer_list<std::pair<std::string, Value>> entries) {
    for (const auto& [key, value] : entries)
        Set(key, value);
}

void Properties::Set(std::string key, Value value) {
    for (auto& entry : entries_)
        if (entry.first == key) {
            // Assigning in place keeps the key's original position, so setting level, coins, then
            // level again still writes level first.
            entry.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::move(key), std::move(value));
}

// The result points into entries_, so a later Set that adds a key can leave it dangling. An absent
// key gives null.
const Value* Properties::Find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

AnalyticsClient& AnalyticsClient::Instance() {
    static AnalyticsClient client;
    return client;
}

std::string AnalyticsClient::FilePath() {
    if (Application::persistentDataPath.empty())
        return {};
    return Files::Join(Application::persistentDataPath, "analytics.jsonl");
}

std::string AnalyticsClient::EncodeLine(std::chrono::system_clock::time_point time, std::string_view name,
                                        const Properties* properties) {
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    // Rounds down for times before 1970 as well, which keeps the fraction within 0..999. For -1
    // ms, (-1 - 999) / 1000 gives second -1 and the fraction is -1 + 1000 = 999.
    const std::time_t seconds = static_cast<std::time_t>(millis >= 0 ? millis / 1000 : (millis - 999) / 1000);
    const int fraction = static_cast<int>(millis - static_cast<long long>(seconds) * 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);

    nlohmann::ordered_json line;
    line["time"] = stamp;
    line["event"] = std::string(name);
    if (properties) {
        // Starting from an explicit object makes an empty map come out as {} rather than null.
        auto map = nlohmann::ordered_json::object();
        for (const auto& [key, value] : properties->entries()) {
            if (const auto* text = std::get_if<std::string>(&value))
                map[key] = *text;
            else
                map[key] = std::get<std::int32_t>(value);
        }
        line["properties"] = std::move(map);
    }
    // Event names and texts come from the game, but a stray byte must not stop the report.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsClient::ReportEvent(std::string_view name) {
    Append(name, nullptr);
}

void AnalyticsClient::ReportEvent(std::string_view name, const Properties& properties) {
    Append(name, &properties);
}

void AnalyticsClient::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

// Clearing the two flags lets each warning be logged once more.
void AnalyticsClient::Reset() {
    clock_ = {};
    reported_ = 0;
    warnedNoFolder_ = false;
    warnedWrite_ = false;
}

void AnalyticsClient::Append(std::string_view name, const Properties* properties) {
    ++reported_;
    const std::string path = FilePath();
    if (path.empty()) {
        if (!warnedNoFolder_)
            Debug::LogWarning("Analytics: no data folder is set; events are not recorded");
        warnedNoFolder_ = true;
        return;
    }
    const auto now = clock_ ? clock_() : WallClock::Now();
    std::string text = EncodeLine(now, name, properties);
    text += '\n';

    Files::EnsureDirectory(Application::persistentDataPath);
    // Nothing is written through a link, nor into anything but a regular file (opened without
    // waiting: a pipe there cannot hold up the frame).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    std::string refused;
    if (fd < 0 && errno == ELOOP)
        refused = "it is a link, and the game writes through no links in its data folder";
    struct stat kind {};
    if (fd >= 0 && (::fstat(fd, &kind) != 0 || !S_ISREG(kind.st_mode))) {
        refused = "it is not a regular file";
        ::close(fd);
        fd = -1;
    }
    if (!refused.empty()) {
        if (!warnedWrite_)
            Debug::LogWarning("Analytics: events are not recorded in " + path + ": " + refused);
        warnedWrite_ = true;
        return;
    }
    bool ok = fd >= 0;
    if (ok) {
        // A line cut short by a crash is closed first, so that the lines after it stay whole.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            char last = '\n';
            if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
                text.insert(text.begin(), '\n');
        }
        // One write per line: O_APPEND keeps a line in one piece.
        const char* data = text.data();
        std::size_t left = text.size();
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok) {
                data += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
    }
    if (!ok && !warnedWrite_) {
        Debug::LogWarning("Analytics: cannot append to " + path + ": " + std::strerror(errno));
        warnedWrite_ = true;
    }
}

} // namespace engine::analytics
