#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// Desktop stand-in for the install-attribution service. An instance per API key (32 upper-case
// letters and digits; another key gives none, logged); connecting reports the install as organic,
// since nothing on the desktop can attribute it to a campaign; subscribing to ad impressions asks
// the game's impression listener (SetImpressionListener) to feed ReceiveImpression.
class Attribution {
  public:
    using ImpressionCallback = std::function<void(const std::string& json)>;
    using ImpressionListener = std::function<void(ImpressionCallback)>;

    static Attribution* GetInstance(const std::string& apiKey);
    static void SetImpressionListener(ImpressionListener listener);
    // Forgets every instance and the listener.
    static void Reset();

    void Connect();
    void SubscribeToImpressions();
    void ReceiveImpression(const std::string& json);

    int connectCount() const { return connects_; }
    int subscribeCount() const { return subscribes_; }
    const std::string& installSource() const { return installSource_; }
    // The last impressions received (at most 100, oldest first).
    const std::vector<std::string>& impressions() const { return impressions_; }

  private:
    explicit Attribution(std::string apiKey) : apiKey_(std::move(apiKey)) {}
    std::string apiKey_;
    int connects_ = 0;
    int subscribes_ = 0;
    std::string installSource_;
    std::vector<std::string> impressions_;
};

}  // namespace sdk
