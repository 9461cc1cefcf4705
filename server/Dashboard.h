#pragma once

#include <string>

#include "server/EventStore.h"

namespace BoltfallServer {

// The dashboard page: totals, events per day, the level funnel (players who started and who
// completed each level) and impressions, as one HTML page with inline SVG charts (no scripts, no
// outside files). Every text that came from a client is escaped.
struct DashboardData {
    EventStore::Totals totals;
    std::vector<EventStore::DayCount> days;
    std::vector<EventStore::FunnelStep> funnel;
    std::vector<EventStore::NamedCount> adFormats;
    std::vector<EventStore::NamedCount> campaigns;
    std::string cfgId;
    std::string generatedAt;  // shown in the header
};

DashboardData CollectDashboard(EventStore& store, const std::string& cfgId);
std::string RenderDashboard(const DashboardData& data);

std::string HtmlEscape(const std::string& text);

}  // namespace BoltfallServer
