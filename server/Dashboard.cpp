/*
 * Builds the service's status page as one HTML string with inline styles and SVG charts.
 * CollectDashboard runs the store queries and puts the results in a DashboardData; RenderDashboard
 * works from that data alone, without the store. The chart helpers share one scheme: find the
 * largest count, scale bars to it, and append SVG text row by row or day by day. Stored text goes
 * through HtmlEscape on its way into the page, while Num, Fixed and Percent return finished markup
 * that must not be escaped again.
 */
#include "server/Dashboard.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace BoltfallServer {

namespace {

constexpr int DAYS_SHOWN = 30;
constexpr int LEVELS_SHOWN = 40;

// A separator goes in wherever the digits still to come are a multiple of three: 1234567 gets one
// before the 2 and one before the 5. The test for i > 0 keeps 123 from starting with one. The sign
// is added last, so it does not upset the count.
std::string Num(std::int64_t n) {
    // Thousands separated by thin spaces: 12 345.
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "&#8201;";
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// The decimal sign follows the C locale, and SVG coordinates need a point, so the program must
// keep a numeric locale that uses one. Text beyond 63 characters is cut.
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Shows a dash when there is nothing to divide by. Otherwise rounds to a whole percent: 1 of 3
// gives 33%. The result is not capped at 100.
std::string Percent(std::int64_t part, std::int64_t whole) {
    if (whole <= 0) return "&#8211;";
    return Fixed(100.0 * static_cast<double>(part) / static_cast<double>(whole), 0) + "%";
}

// A round step for chart grid lines, so that about four lines cover `max`.
std::int64_t GridStep(std::int64_t max) {
    // Tries 1, 2, 5, 10, 20, 50 and so on until the whole-number quotient is at most 5. For 37,
    // steps 1, 2 and 5 give 37, 18 and 7, then 10 gives 3 and is taken. As the division rounds
    // down, 59 also gets step 10, and rounding up to 60 then takes six steps.
    std::int64_t step = 1;
    while (max / step > 5) {
        if (max / (step * 2) <= 5) return step * 2;
        if (max / (step * 5) <= 5) return step * 5;
        step *= 10;
    }
    return step;
}

// Inserts its arguments as they are, because the values contain entities from Num. Plain text from
// outside must be escaped before it comes here.
std::string Tile(const std::string& label, const std::string& value, const std::string& note) {
    return "<div class=\"tile\"><div class=\"label\">" + label + "</div><div class=\"value\">" + value +
           "</div><div class=\"note\">" + note + "</div></div>\n";
}

std::string EmptyChart(const std::string& text) {
    return "<p class=\"empty\">" + text + "</p>\n";
}

// The plot area is 800 by 208 units, split into equal slots, one per day. Bars take 70% of their
// slot, up to 44 units, a cap that applies with 12 days or fewer.
std::string DaysChart(const std::vector<EventStore::DayCount>& days) {
    if (days.empty()) return EmptyChart("No events yet.");
    const int w = 860, h = 260, left = 48, bottom = 36, top = 16;
    // Starts at 1, so days without events do not lead to a division by zero below.
    std::int64_t max = 1;
    for (const auto& d : days)
        max = std::max(max, d.events);
    const std::int64_t step = GridStep(max);
    // Rounds up to a whole step, so the highest bar stays within the top grid line: 37 with step
    // 10 gives 40.
    const std::int64_t top_value = (max + step - 1) / step * step;
    const double plotW = w - left - 12, plotH = h - bottom - top;
    const double slot = plotW / static_cast<double>(days.size());
    const double barW = std::min(44.0, slot * 0.7);
    std::string s = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" role=\"img\" aria-label=\"Events per day\">\n";
    for (std::int64_t v = 0; v <= top_value; v += step) {
        // SVG y grows downwards, so 0 lies at 224 and the top value at 16.
        const double y = top + plotH - plotH * static_cast<double>(v) / static_cast<double>(top_value);
        s += "<line class=\"grid\" x1=\"" + std::to_string(left) + "\" x2=\"" + std::to_string(w - 12) +
             "\" y1=\"" + Fixed(y, 1) + "\" y2=\"" + Fixed(y, 1) + "\"/>";
        s += "<text class=\"axis\" x=\"" + std::to_string(left - 8) + "\" y=\"" + Fixed(y + 4, 1) +
             "\" text-anchor=\"end\">" + Num(v) + "</text>\n";
    }
    // Thins out the dates so they do not run together: 30 days get a label on every third, 10 in
    // all. The bar's tooltip still gives the full date.
    const std::size_t labelEvery = days.size() > 15 ? 3 : (days.size() > 8 ? 2 : 1);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const double bh = plotH * static_cast<double>(days[i].events) / static_cast<double>(top_value);
        const double x = left + slot * static_cast<double>(i) + (slot - barW) / 2;
        const double y = top + plotH - bh;
        s += "<rect class=\"bar\" rx=\"4\" x=\"" + Fixed(x, 1) + "\" y=\"" + Fixed(y, 1) + "\" width=\"" +
             Fixed(barW, 1) + "\" height=\"" + Fixed(bh, 1) + "\"><title>" + HtmlEscape(days[i].day) + ": " +
             std::to_string(days[i].events) + " events</title></rect>";
        // Counts above the bars need room; with 15 days a slot is about 53 units wide. Longer
        // ranges leave the number to the tooltip.
        if (days.size() <= 15) {
            s += "<text class=\"value\" x=\"" + Fixed(x + barW / 2, 1) + "\" y=\"" + Fixed(y - 5, 1) +
                 "\" text-anchor=\"middle\">" + Num(days[i].events) + "</text>";
        }
        if (i % labelEvery == 0) {
            // "2026-12-23" -> "12-23": the year is in the page header.
            const std::string label = days[i].day.size() == 10 ? days[i].day.substr(5) : days[i].day;
            s += "<text class=\"axis\" x=\"" + Fixed(x + barW / 2, 1) + "\" y=\"" + std::to_string(h - 14) +
                 "\" text-anchor=\"middle\">" + HtmlEscape(label) + "</text>";
        }
        s += "\n";
    }
    return s + "</svg>\n";
}

// Each level gets a 34-unit row with two bars laid over each other, started behind and completed
// in front, below a legend at the top. Bars are at most 520 units long, which leaves 150 at the
// right for the figures.
std::string FunnelChart(const std::vector<EventStore::FunnelStep>& funnel) {
    if (funnel.empty()) return EmptyChart("No level has been played yet.");
    const int rowH = 34, labelW = 190, w = 860, barMax = w - labelW - 150;
    const int h = static_cast<int>(funnel.size()) * rowH + 34;
    std::int64_t max = 1;
    // Both counts share one scale, so the two bars can be compared and completed still fits if it
    // exceeds started. Starting at 1 avoids dividing by zero.
    for (const auto& f : funnel)
        max = std::max({max, f.started, f.completed});
    std::string s = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" role=\"img\" aria-label=\"Level funnel\">\n";
    s += "<rect class=\"started\" x=\"" + std::to_string(labelW) +
         "\" y=\"4\" width=\"14\" height=\"10\" rx=\"2\"/>";
    s += "<text class=\"axis\" x=\"" + std::to_string(labelW + 20) + "\" y=\"13\">started</text>";
    s += "<rect class=\"completed\" x=\"" + std::to_string(labelW + 90) +
         "\" y=\"4\" width=\"14\" height=\"10\" rx=\"2\"/>";
    s += "<text class=\"axis\" x=\"" + std::to_string(labelW + 110) + "\" y=\"13\">completed</text>\n";
    for (std::size_t i = 0; i < funnel.size(); ++i) {
        const auto& f = funnel[i];
        const int y = 28 + static_cast<int>(i) * rowH;
        const double ws = barMax * static_cast<double>(f.started) / static_cast<double>(max);
        const double wc = barMax * static_cast<double>(f.completed) / static_cast<double>(max);
        std::string name = f.levelName.empty() ? "Level " + std::to_string(f.levelIndex)
                                               : std::to_string(f.levelIndex) + ". " + f.levelName;
        // Shortened before HtmlEscape runs, so the cut cannot fall inside an entity such as &amp;.
        if (name.size() > 30) name = name.substr(0, 29) + "\xE2\x80\xA6";
        s += "<text class=\"label\" x=\"" + std::to_string(labelW - 10) + "\" y=\"" + std::to_string(y + 17) +
             "\" text-anchor=\"end\">" + HtmlEscape(name) + "</text>";
        // At least 2 units wide, so a level with very few starts remains visible.
        s += "<rect class=\"started\" rx=\"4\" x=\"" + std::to_string(labelW) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + Fixed(std::max(ws, 2.0), 1) + "\" height=\"24\"/>";
        // Drawn later and therefore on top; 12 high and 6 down, it sits in the middle of the
        // 24-unit bar. The minimum width applies only above zero, so a level nobody completed
        // shows no bar.
        s += "<rect class=\"completed\" rx=\"4\" x=\"" + std::to_string(labelW) + "\" y=\"" +
             std::to_string(y + 6) + "\" width=\"" + Fixed(std::max(wc, f.completed > 0 ? 2.0 : 0.0), 1) +
             "\" height=\"12\"/>";
        // Starts 8 units past the started bar and reads, for 30 completions of 40 starts, 30 / 40
        // (75%).
        s += "<text class=\"value\" x=\"" + Fixed(labelW + std::max(ws, 2.0) + 8, 1) + "\" y=\"" +
             std::to_string(y + 17) + "\">" + Num(f.completed) + " / " + Num(f.started) + "  (" +
             Percent(f.completed, f.started) + ")</text>\n";
    }
    return s + "</svg>\n";
}

// Same layout as the funnel with one bar per format. The longest bar is 480 units, shorter than
// there, because the text at the right carries the revenue as well as the count.
std::string ImpressionsChart(const std::vector<EventStore::NamedCount>& formats) {
    if (formats.empty()) return EmptyChart("No ad impressions yet.");
    const int rowH = 30, labelW = 190, w = 860, barMax = w - labelW - 190;
    const int h = static_cast<int>(formats.size()) * rowH + 8;
    std::int64_t max = 1;
    for (const auto& f : formats)
        max = std::max(max, f.count);
    std::string s = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) +
                    "\" role=\"img\" aria-label=\"Ad impressions by format\">\n";
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const auto& f = formats[i];
        const int y = 4 + static_cast<int>(i) * rowH;
        // Even a count of 0 gets a 2-unit bar here.
        const double bw = std::max(2.0, barMax * static_cast<double>(f.count) / static_cast<double>(max));
        s += "<text class=\"label\" x=\"" + std::to_string(labelW - 10) + "\" y=\"" + std::to_string(y + 16) +
             "\" text-anchor=\"end\">" + HtmlEscape(f.name.empty() ? std::string("(unnamed)") : f.name) +
             "</text>";
        s += "<rect class=\"ads\" rx=\"4\" x=\"" + std::to_string(labelW) + "\" y=\"" + std::to_string(y) +
             "\" width=\"" + Fixed(bw, 1) + "\" height=\"22\"/>";
        s += "<text class=\"value\" x=\"" + Fixed(labelW + bw + 8, 1) + "\" y=\"" + std::to_string(y + 16) +
             "\">" + Num(f.count) + " \xC2\xB7 revenue " + Fixed(f.amount, 4) + "</text>\n";
    }
    return s + "</svg>\n";
}

// In these rows count holds the impressions and second the clicks, so the rate is second over
// count.
std::string CampaignTable(const std::vector<EventStore::NamedCount>& campaigns) {
    if (campaigns.empty()) return EmptyChart("No cross-promotion impressions yet.");
    std::string s =
        "<table><tr><th>campaign</th><th>impressions</th><th>clicks</th><th>click rate</th></tr>\n";
    for (const auto& c : campaigns) {
        s += "<tr><td>" + HtmlEscape(c.name) + "</td><td>" + Num(c.count) + "</td><td>" + Num(c.second) +
             "</td><td>" + Percent(c.second, c.count) + "</td></tr>\n";
    }
    return s + "</table>\n";
}

constexpr const char* STYLE = R"css(
:root { --ink:#2b2d42; --muted:#7d8297; --card:#ffffff; --bg:#eef1f8; --blue:#4f7cff; --teal:#26c6a6;
        --pale:#c9d6ff; --orange:#ff9f43; }
* { box-sizing: border-box; }
body { margin:0; font-family: "DejaVu Sans", "Noto Sans", sans-serif; background: var(--bg); color: var(--ink); }
header { background: linear-gradient(120deg, #5b6cff, #8f5bff); color: white; padding: 22px 36px; }
header h1 { margin: 0; font-size: 26px; letter-spacing: .3px; }
header p { margin: 6px 0 0; opacity: .85; font-size: 14px; }
main { padding: 24px 36px 36px; max-width: 1000px; }
.tiles { display: grid; grid-template-columns: repeat(4, 1fr); gap: 14px; margin-bottom: 22px; }
.tile { background: var(--card); border-radius: 14px; padding: 14px 16px; box-shadow: 0 2px 8px rgba(40,50,90,.08); }
.tile .label { font-size: 12px; text-transform: uppercase; letter-spacing: .8px; color: var(--muted); }
.tile .value { font-size: 28px; font-weight: bold; margin-top: 4px; }
.tile .note { font-size: 12px; color: var(--muted); margin-top: 2px; }
section { background: var(--card); border-radius: 14px; padding: 16px 20px 18px; margin-bottom: 18px;
          box-shadow: 0 2px 8px rgba(40,50,90,.08); }
section h2 { margin: 0 0 10px; font-size: 18px; }
.chart { width: 100%; height: auto; display: block; }
.chart .grid { stroke: #e3e7f2; stroke-width: 1; }
.chart .axis { fill: var(--muted); font-size: 12px; }
.chart .label { fill: var(--ink); font-size: 14px; }
.chart .value { fill: var(--ink); font-size: 12px; font-weight: bold; }
.chart .bar { fill: var(--blue); }
.chart .started { fill: var(--pale); }
.chart .completed { fill: var(--teal); }
.chart .ads { fill: var(--orange); }
.empty { color: var(--muted); font-style: italic; }
table { border-collapse: collapse; width: 100%; margin-top: 12px; font-size: 14px; }
th { text-align: left; color: var(--muted); font-weight: normal; border-bottom: 1px solid #e3e7f2; padding: 6px 4px; }
td { padding: 6px 4px; border-bottom: 1px solid #f0f2f8; }
)css";

}  // namespace

// Replaces the five characters that matter in HTML text and quoted attributes; other bytes,
// including those of multi-byte UTF-8 characters, pass unchanged. Apply it once: a second pass
// would turn &lt; into &amp;lt; and show the entity itself.
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

DashboardData CollectDashboard(EventStore& store, const std::string& cfgId) {
    DashboardData d;
    d.totals = store.Summary();
    // Taken once, so the day window and the printed time refer to the same moment.
    const auto now = std::chrono::system_clock::now();
    d.days = store.EventsPerDay(
        DAYS_SHOWN, std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
    d.funnel = store.LevelFunnel(LEVELS_SHOWN);
    d.adFormats = store.AdImpressionsByFormat();
    d.campaigns = store.PromoByCampaign();
    d.cfgId = cfgId;
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // Fills the local tm, whereas gmtime would return a buffer shared by the whole process.
    gmtime_r(&seconds, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
    d.generatedAt = buf;
    return d;
}

// Puts the page together from top to bottom: header, four tiles, then three sections. Empty lists
// need no care here, since each chart returns its own notice instead.
std::string RenderDashboard(const DashboardData& d) {
    const auto& t = d.totals;
    // The charset must stay UTF-8, because the middle dots and the ellipsis are written as raw
    // UTF-8 bytes.
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<title>Boltfall service dashboard</title>\n<style>";
    s += STYLE;
    s += "</style></head><body>\n<header><h1>Boltfall service dashboard</h1><p>" + HtmlEscape(d.generatedAt) +
         " \xC2\xB7 serving configuration " + HtmlEscape(d.cfgId) +
         "</p></header>\n<main>\n<div class=\"tiles\">\n";
    s += Tile("Players", Num(t.players),
              Num(t.trackedPlayers) + " sent events, " + Num(t.pushRegistrations) + " push tokens");
    s += Tile("Events", Num(t.events),
              Num(t.batches) + " batches, " + Num(t.duplicateEvents) + " repeats absorbed");
    s += Tile("Ad impressions", Num(t.adImpressions), "revenue " + Fixed(t.adRevenue, 4));
    // Before the first impression the click rate shows as a dash, not as 0%.
    s += Tile("Cross promotion", Num(t.promoImpressions),
              "impressions, " + Num(t.promoClicks) + " clicks (" +
                  Percent(t.promoClicks, t.promoImpressions) + ")");
    s += "</div>\n<section><h2>Events per day</h2>\n" + DaysChart(d.days) + "</section>\n";
    s += "<section><h2>Level funnel</h2>\n" + FunnelChart(d.funnel) + "</section>\n";
    // Ad formats and campaigns share this section but are tested separately, so one can show its
    // notice while the other shows data.
    s += "<section><h2>Impressions</h2>\n" + ImpressionsChart(d.adFormats) + CampaignTable(d.campaigns) +
         "</section>\n";
    s += "</main></body></html>\n";
    return s;
}

}  // namespace BoltfallServer
