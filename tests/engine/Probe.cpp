/*
 * Keeps one process-wide log of engine hooks, so tests can check which ran and in what order. The
 * hook overrides here record their entry first and then run the injected callback, if one is set.
 * The free functions filter that log by label or fragment and join entries into one string for
 * comparison.
 */
#include "tests/engine/Probe.h"

ENGINE_REGISTER_COMPONENT(enginetest::Probe, "Probe");

namespace enginetest {

std::vector<std::string>& Probe::Log() {
    static std::vector<std::string> log;
    return log;
}

std::string& Probe::NextLabel() {
    static std::string label = "p";
    return label;
}

void Probe::Record(const char* hook) {
    // Without a current world there is no clock to read, so the entry gets frame -1.
    const auto frame = engine::World::Current() ? engine::World::Current()->clock().frameCount : -1;
    Log().push_back(label + ":" + hook + "@" + std::to_string(frame));
}

void Probe::OnCreate() {
    Record("create");
    if (onCreate) onCreate(*this);
}
void Probe::OnStart() {
    Record("start");
    if (onStart) onStart(*this);
}
void Probe::OnFixedUpdate() {
    Record("fixed");
    if (onFixedUpdate) onFixedUpdate(*this);
}
void Probe::OnUpdate() {
    Record("update");
    if (onUpdate) onUpdate(*this);
}
void Probe::OnLateUpdate() {
    Record("late");
    if (onLateUpdate) onLateUpdate(*this);
}

std::vector<std::string> HooksOf(const std::string& label) {
    std::vector<std::string> out;
    // The colon belongs to the prefix, so label "p" does not pick up entries of "p2".
    for (const auto& e : Probe::Log())
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

std::vector<std::string> Matching(const std::string& fragment) {
    std::vector<std::string> out;
    for (const auto& e : Probe::Log())
        if (e.find(fragment) != std::string::npos) out.push_back(e);
    return out;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v)
        s += (s.empty() ? "" : " ") + e;
    return s;
}

engine::World::Options TestWorldOptions() {
    engine::World::Options o;
    o.assetsDir = BOLTFALL_TESTDATA_DIR "/engine";
    return o;
}

}  // namespace enginetest
