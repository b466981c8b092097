// The desktop's analytics integration: every event becomes one JSON line in a file of the profile
// folder — {"time":…,"event":…,"sum":…,"params":{…}} — written whole and flushed at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/analytics.h"

namespace cascade {

class EventLineFile;

class JsonLinesAnalytics final : public IAnalyticsIntegration {
public:
    // `clock` gives the line's time stamp (UTC milliseconds since 1970); the system clock when empty.
    explicit JsonLinesAnalytics(std::shared_ptr<EventLineFile> file, std::function<long long()> clock = {});

    std::string GetName() const override { return "JsonLines"; }
    void Event(const std::string& eventName) override;
    void Event(const std::string& eventName, float sum) override;
    void Event(const std::string& eventName, const std::map<std::string, std::string>& segmentation) override;
    void Event(const std::string& eventName, const std::vector<std::string>& keys) override;
    void Event(const std::string& eventName, float sum, const std::vector<std::string>& keys) override;

private:
    void Write(const std::string& eventName, const float* sum, const std::vector<std::string>* keys,
               const std::map<std::string, std::string>* segmentation);

    std::shared_ptr<EventLineFile> file_;
    std::function<long long()> clock_;
};

}  // namespace cascade
