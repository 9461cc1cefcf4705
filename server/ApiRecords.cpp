/*
 * Turns JSON request bodies into typed records. Each Read function chains its field reads on a
 * FieldReader, which remembers whether they succeeded, and Done turns that into the record or
 * nothing. The caller's reason string is handed to the readers to carry the explanation back.
 * Range rules, such as no negative times or revenue, are added here through Fail.
 */
#include "server/ApiRecords.h"

namespace BoltfallServer {

namespace {

// Callers pass std::move(record), so T is the plain record type and the record is moved into the
// result. When the reader has failed the record is dropped, so half-filled ones do not get out.
template <class T>
std::optional<T> Done(const FieldReader& r, T&& value) {
    if (!r.ok()) return std::nullopt;
    return std::optional<T>(std::move(value));
}

constexpr bool REQUIRED = true;
// Event values carry level names, campaign ids or amounts; a little more room than other fields.
constexpr std::size_t MAX_VALUE = 1024;

}  // namespace

// zdUid is the one field marked REQUIRED here.
std::optional<AuthenInfo> ReadAuthenInfo(const Json& body, std::string& reason) {
    AuthenInfo a;
    FieldReader r(body, "", reason);
    r.String("advertisingId", a.advertisingId)
        .String("developerDeviceId", a.developerDeviceId)
        .String("bundleId", a.bundleId)
        .String("platform", a.platform)
        .String("country", a.country)
        .String("device", a.device)
        .String("osVersion", a.osVersion)
        .String("zdUid", a.zdUid, REQUIRED)
        .String("facebookId", a.facebookId);
    return Done(r, std::move(a));
}

std::optional<TrackingMessage> ReadTrackingMessage(const Json& body, std::string& reason) {
    TrackingMessage m;
    FieldReader r(body, "", reason);
    r.String("bundleId", m.bundleId)
        .String("country", m.country)
        .String("device", m.device)
        .String("platform", m.platform)
        .String("zdUid", m.zdUid, REQUIRED)
        .String("osVersion", m.osVersion)
        .String("zdSdkVersion", m.zdSdkVersion);
    const Json* events = r.Array("subMessages", 1, MAX_EVENTS_PER_BATCH);
    // Without a usable array there is nothing to loop over, so reading stops here.
    if (events == nullptr) return std::nullopt;
    m.subMessages.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        TrackingEvent e;
        // Read into locals that start empty, so an absent key replaces the event's own default
        // with empty text.
        std::string value, level;
        // The path names the event by its zero-based place: a problem in the third one is reported
        // under subMessages[2].
        FieldReader er((*events)[i], "subMessages[" + std::to_string(i) + "]", reason);
        // The explicit false keeps value and level optional while reaching the size argument
        // behind it.
        er.String("eventName", e.eventName, REQUIRED)
            .String("value", value, false, MAX_VALUE)
            .Int64("timeInMs", e.timeInMs, REQUIRED)
            .String("id", e.id)
            .String("cfgId", e.cfgId)
            .String("appVersion", e.appVersion)
            .String("level", level, false, MAX_VALUE);
        e.value = std::move(value);
        e.level = std::move(level);
        // Tested only when the reads succeeded, so that it does not add a second failure to the
        // first. A time of 0 passes, -1 does not.
        if (er.ok() && e.timeInMs < 0)
            er.Fail("subMessages[" + std::to_string(i) + "].timeInMs must not be negative");
        // One bad event rejects the whole batch, including the events already read.
        if (!er.ok()) return std::nullopt;
        m.subMessages.push_back(std::move(e));
    }
    // The loop watched er alone; this checks the outer fields, read through r.
    return Done(r, std::move(m));
}

std::optional<TrackingImpressionEvent> ReadImpression(const Json& body, std::string& reason) {
    TrackingImpressionEvent t;
    FieldReader r(body, "", reason);
    r.String("adUnitId", t.adUnitId)
        .String("adUnitName", t.adUnitName)
        .String("adUnit", t.adUnit)
        .String("currency", t.currency)
        .Number("revenue", t.revenue)
        .String("adNetwork", t.adNetwork)
        .String("placement", t.placement)
        .Int32("adgroupPriority", t.adgroupPriority)
        .String("country", t.country)
        .String("precision", t.precision)
        .Int32("impressions", t.impressions)
        .String("date", t.date)
        .Number("timestamp", t.timestamp, REQUIRED)
        .String("advertisingId", t.advertisingId)
        .String("advertisingIdType", t.advertisingIdType)
        .String("userId", t.userId)
        .String("mediation", t.mediation)
        .String("platform", t.platform)
        .String("bundleId", t.bundleId);
    // The sign is checked only if the reads succeeded; a revenue of 0 is accepted.
    if (r.ok() && t.revenue < 0) r.Fail("revenue must not be negative");
    return Done(r, std::move(t));
}

std::optional<RemoteConfigRequestInfo> ReadRemoteConfigRequest(const Json& body, std::string& reason) {
    RemoteConfigRequestInfo q;
    FieldReader r(body, "", reason);
    r.String("bundleId", q.bundleId)
        .String("zdUid", q.zdUid)
        .String("platform", q.platform)
        .Int32("buildNumber", q.buildNumber);
    return Done(r, std::move(q));
}

std::optional<VersionData> ReadVersionData(const Json& body, std::string& reason) {
    VersionData v;
    FieldReader r(body, "", reason);
    r.String("bundleId", v.bundleId).String("platform", v.platform);
    return Done(r, std::move(v));
}

std::optional<CrossPromoRequest> ReadCrossPromoRequest(const Json& body, std::string& reason) {
    CrossPromoRequest c;
    FieldReader r(body, "", reason);
    r.String("zdUid", c.zdUid).String("platform", c.platform).String("bundleId", c.bundleId);
    return Done(r, std::move(c));
}

std::optional<PushRegisterParams> ReadPushRegister(const Json& body, std::string& reason) {
    PushRegisterParams p;
    FieldReader r(body, "", reason);
    // Both token and zdUid are REQUIRED, and the token passes its own size argument instead of the
    // default.
    r.String("token", p.token, REQUIRED, 4096)
        .String("platform", p.platform)
        .String("zdUid", p.zdUid, REQUIRED)
        .String("bundleId", p.bundleId)
        .String("country", p.country);
    return Done(r, std::move(p));
}

}  // namespace BoltfallServer
