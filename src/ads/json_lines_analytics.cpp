/*
 * Turns each analytics event into one JSON object and hands it to the event file as a single line.
 * The public overloads differ only in which optional parts they pass; a null pointer means the
 * part is absent and its field is left out. The line is built completely before anything is
 * written, so an event with malformed keys throws without leaving a partial line behind.
 */
#include "ads/json_lines_analytics.h"

#include <chrono>

#include "core/json.h"
#include "platform/services/event_line_file.h"

namespace cascade {

JsonLinesAnalytics::JsonLinesAnalytics(std::shared_ptr<EventLineFile> file, std::function<long long()> clock)
    : file_(std::move(file)), clock_(std::move(clock)) {}

void JsonLinesAnalytics::Event(const std::string& eventName) { Write(eventName, nullptr, nullptr, nullptr); }
void JsonLinesAnalytics::Event(const std::string& eventName, float sum) { Write(eventName, &sum, nullptr, nullptr); }
void JsonLinesAnalytics::Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation) {
    Write(eventName, nullptr, nullptr, &segmentation);
}
void JsonLinesAnalytics::Event(const std::string& eventName, const std::vector<std::string>& keys) {
    Write(eventName, nullptr, &keys, nullptr);
}
void JsonLinesAnalytics::Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) {
    Write(eventName, &sum, &keys, nullptr);
}

// For example, "Start" with sum 2 and the key "level:3" gives time, event, "sum" 2 and "params"
// {"level":"3"}; parameter values stay text. No overload passes both keys and segmentation.
void JsonLinesAnalytics::Write(const std::string& eventName, const float* sum, const std::vector<std::string>* keys,
                               const std::map<std::string, std::string>* segmentation) {
    // Without a file the event is dropped before its keys are looked at, so malformed ones raise
    // nothing here.
    if (!file_) return;
    const long long now = clock_ ? clock_()
                                 : std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                       .count();
    JsonObject line;
    line.Set("time", now);
    line.Set("event", eventName);
    if (sum) line.Set("sum", *sum);
    // The parameters in the order they were given, as the keys read ("key:value").
    if (keys) {
        JsonObject params;
        // The returned map is thrown away; the call is made for its checks. Past this line every
        // key has a ':' and no name repeats, which the split below relies on.
        for (const auto& [k, v] : KeysToSementation(*keys)) (void)k, (void)v;  // malformed keys throw here
        // Walks the given list and not the checked map, because a std::map would sort the names:
        // "level:3", "agent:best" would come out with agent first.
        for (const std::string& key : *keys) {
            const std::size_t colon = key.find(':');
            const std::size_t second = key.find(':', colon + 1);
            params.Set(key.substr(0, colon), key.substr(colon + 1, second == std::string::npos ? std::string::npos
                                                                                                 : second - colon - 1));
        }
        line.Set("params", params);
    } else if (segmentation) {
        line.Set("params", JsonValue(*segmentation));
    }
    file_->WriteLine(JSONUtility::Serialize(JsonValue(std::move(line))));
}

}  // namespace cascade
