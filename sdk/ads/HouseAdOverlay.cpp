#include "sdk/ads/HouseAdOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiShape.h"
#include "sdk/ads/HouseAdNetwork.h"

namespace sdk {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kBannerHeight = 170;
const Color kInk{0.12f, 0.13f, 0.22f};
const Color kWhite{1, 1, 1};
const Color kGreen{0.22f, 0.78f, 0.36f};
const Color kMarker{1.f, 0.84f, 0.2f};
}  // namespace

HouseAdOverlay* HouseAdOverlay::Create(engine::World& world) {
    GameObject* root = world.CreateObject("HouseAds");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;
    return root->AddComponent<HouseAdOverlay>();
}

GameObject* HouseAdOverlay::Node(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                 Vec2 pos, Vec2 size) {
    GameObject* o = world().CreateObject(name, &(parent ? parent : &gameObject())->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

engine::UiShape* HouseAdOverlay::Shape(GameObject* o, Color c, float radius) {
    auto* s = o->AddComponent<engine::UiShape>();
    s->color = c;
    s->shape = radius > 0 ? engine::ShapeKind::RoundedRectangle : engine::ShapeKind::Rectangle;
    s->cornerRadius = radius;
    return s;
}

engine::TextLabel* HouseAdOverlay::Text(GameObject* parent, const char* name, Vec2 pos, Vec2 size,
                                        float fontSize, Color c, bool centred) {
    auto* t = Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size)->AddComponent<engine::TextLabel>();
    t->font = "Bold";
    t->fontSize = fontSize;
    t->color = c;
    t->alignment = centred ? engine::HorizontalAlign::Center : engine::HorizontalAlign::Left;
    t->verticalAlignment = engine::VerticalAlign::Middle;
    return t;
}

// Every screen of the network says plainly that it is an advertisement.
GameObject* HouseAdOverlay::AdMarker(GameObject* parent, Vec2 anchor, Vec2 pos) {
    GameObject* m = Node("AdMarker", parent, anchor, anchor, pos, {86, 50});
    Shape(m, kMarker, 12);
    Text(m, "Label", {0, 0}, {86, 50}, 32, kInk)->SetText("Ad");
    return m;
}

GameObject* HouseAdOverlay::Card(GameObject* parent, const char* name) {
    GameObject* card = Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 1300});
    auto* s = Shape(card, {0.20f, 0.27f, 0.62f}, 56);
    s->gradient = true;
    s->gradientColor = {0.45f, 0.22f, 0.62f};
    s->outlineWidth = 6;
    s->outlineColor = {1, 1, 1, 0.85f};
    return card;
}

void HouseAdOverlay::OnCreate() {
    auto& net = HouseAdNetwork::Get();

    banner_ = Node("Banner", nullptr, {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
    auto* strip = Shape(banner_, {0.16f, 0.2f, 0.42f}, 0);
    strip->gradient = true;
    strip->gradientColor = {0.3f, 0.2f, 0.5f};
    icons_[0] = Shape(Node("Icon", banner_, {0, 0.5f}, {0, 0.5f}, {100, 0}, {124, 124}), campaign.color, 30);
    initials_[0] = Text(&icons_[0]->gameObject(), "Initials", {0, 0}, {124, 124}, 54, kWhite);
    titles_[0] = Text(banner_, "Title", {-60, 22}, {560, 60}, 40, kWhite, false);
    auto* sub = Text(banner_, "Sub", {-60, -30}, {560, 50}, 28, {0.85f, 0.88f, 1}, false);
    sub->SetText("Free - by the makers of this game");
    GameObject* play = Node("Play", banner_, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {220, 100});
    Shape(play, kGreen, 50);
    Text(play, "Label", {0, 0}, {220, 100}, 40, kWhite)->SetText("PLAY");
    play->AddComponent<engine::Button>()->onClick.AddListener(
        [](const engine::CallArg&) { HouseAdNetwork::Get().Click(HouseAdNetwork::Format::Banner); });
    AdMarker(banner_, {0, 1}, {56, -30});

    for (int i = 0; i < 2; ++i) {
        const bool video = i == 1;
        GameObject* screen =
            Node(video ? "Rewarded" : "Interstitial", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Shape(screen, {0.03f, 0.03f, 0.08f, 0.86f}, 0);
        GameObject* card = Card(screen, "Card");
        icons_[1 + i] =
            Shape(Node("Icon", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {380, 380}), campaign.color, 90);
        initials_[1 + i] = Text(&icons_[1 + i]->gameObject(), "Initials", {0, 0}, {380, 380}, 160, kWhite);
        if (video) bouncer_ = icons_[2]->gameObject().GetComponent<engine::RectTransform>();
        titles_[1 + i] = Text(card, "Title", {0, -20}, {820, 90}, 64, kWhite);
        taglines_[i] = Text(card, "Tagline", {0, -120}, {780, 110}, 34, {0.9f, 0.92f, 1});
        GameObject* install = Node("Install", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {520, 130});
        Shape(install, kGreen, 65);
        Text(install, "Label", {0, 0}, {520, 130}, 50, kWhite)->SetText(video ? "PLAY FREE" : "INSTALL");
        const auto format = video ? HouseAdNetwork::Format::Rewarded : HouseAdNetwork::Format::Interstitial;
        install->AddComponent<engine::Button>()->onClick.AddListener(
            [format](const engine::CallArg&) { HouseAdNetwork::Get().Click(format); });
        AdMarker(card, {0, 1}, {80, -50});
        GameObject* close = Node("Close", card, {1, 1}, {1, 1}, {-60, -60}, {84, 84});
        auto* disc = Shape(close, {0, 0, 0, 0.55f}, 0);
        disc->shape = engine::ShapeKind::Circle;
        Text(close, "X", {0, 2}, {84, 84}, 44, kWhite)->SetText("X");
        close->AddComponent<engine::Button>()->onClick.AddListener([video](const engine::CallArg&) {
            video ? HouseAdNetwork::Get().CloseRewardedVideo() : HouseAdNetwork::Get().CloseInterstitial();
        });
        if (video) {
            rewarded_ = screen;
            GameObject* track = Node("Track", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {700, 30});
            Shape(track, {1, 1, 1, 0.25f}, 15);
            GameObject* bar = Node("Bar", track, {0, 0.5f}, {0, 0.5f}, {0, 0}, {700, 30});
            progress_ = bar->GetComponent<engine::RectTransform>();
            progress_->pivot = {0, 0.5f};
            Shape(bar, kMarker, 15);
            countDown_ = Text(card, "CountDown", {0, -310}, {800, 70}, 42, kWhite);
        } else {
            interstitial_ = screen;
            interstitialClose_ = close;
            interstitialWait_ = Text(card, "Wait", {-60, -60}, {84, 84}, 44, {1, 1, 1, 0.8f});
            interstitialWait_->gameObject().GetComponent<engine::RectTransform>()->anchorMin = {1, 1};
            interstitialWait_->gameObject().GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
        }
    }
    (void)net;
    Refresh();
}

void HouseAdOverlay::OnUpdate() {
    Refresh();
}

void HouseAdOverlay::Refresh() {
    auto& net = HouseAdNetwork::Get();
    if (shownTitle_ != campaign.title) {
        shownTitle_ = campaign.title;
        for (auto* t : titles_)
            if (t) t->SetText(campaign.title);
        for (auto* t : taglines_)
            if (t) t->SetText(campaign.tagline);
        for (auto* s : icons_)
            if (s) s->color = campaign.color;
        std::string initials;
        bool start = true;
        for (char ch : campaign.title) {
            if (start && ch != ' ' && initials.size() < 2) initials += ch;
            start = ch == ' ';
        }
        for (auto* t : initials_)
            if (t) t->SetText(initials);
    }
    banner_->SetActive(net.bannerVisible());
    interstitial_->SetActive(net.interstitialShowing());
    if (net.interstitialShowing()) {
        const double left = net.settings.closeDelay - net.interstitialShownFor();
        interstitialClose_->SetActive(left <= 0);
        interstitialWait_->gameObject().SetActive(left > 0);
        if (left > 0) interstitialWait_->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    }
    rewarded_->SetActive(net.rewardedPlaying());
    if (net.rewardedPlaying()) {
        const double left = net.rewardedRemaining();
        const double length = std::max(0.01f, net.settings.videoLength);
        progress_->sizeDelta.x = static_cast<float>(700 * (1 - left / length));
        countDown_->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                     : "Reward earned!");
        // The "video": the game's icon bounces while it plays.
        const float t = static_cast<float>(length - left);
        bouncer_->anchoredPosition.y = 260 + 40 * std::fabs(std::sin(t * 3.f));
    }
}

}  // namespace sdk
