/*
 * Draws the house ads and the audio ad as UI on a canvas of its own. OnCreate builds every screen
 * once; from then on Refresh polls the ad services each frame, shows or hides the screens and
 * updates their countdowns and animation. No ad state is kept here: buttons pass taps and closes
 * to HouseAdNetwork or AudioAdService, and the result appears at the next Refresh. The campaign's
 * title, picture and colours are copied into the widgets when Refresh sees a new title or picture.
 */
#include "sdk/ads/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiShape.h"
#include "sdk/ads/AudioAdService.h"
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

// The canvas is added to the root before the overlay, and its order of 1000 places the ads above
// canvases with a lower one.
HouseAdOverlay* HouseAdOverlay::Create(engine::World& world) {
    GameObject* root = world.CreateObject("HouseAds");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;
    return root->AddComponent<HouseAdOverlay>();
}

// A null parent means the overlay's own object. The pivot is the centre, so pos places the middle
// of the node relative to its anchors. With equal anchors size is the real size; with anchors {0,
// 0} to {1, 1} and size 0 the node fills its parent.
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

// A radius of 0 gives a plain rectangle. The shape is returned so that callers can turn it into a
// circle or capsule, or add a gradient and outline.
engine::UiShape* HouseAdOverlay::Shape(GameObject* o, Color c, float radius) {
    auto* s = o->AddComponent<engine::UiShape>();
    s->color = c;
    s->shape = radius > 0 ? engine::ShapeKind::RoundedRectangle : engine::ShapeKind::Rectangle;
    s->cornerRadius = radius;
    return s;
}

// Anchored to the parent's centre; a label that belongs in a corner has to have its anchors moved
// afterwards, as the interstitial's wait counter does.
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
    // OnCreate finds this child by the name "Label" to shrink it on the audio button, so the two
    // names must stay the same.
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

// In icons_, initials_, pictures_ and titles_, index 0 is the banner, 1 the interstitial and 2 the
// rewarded video. taglines_ has no banner entry: 0 is the interstitial and 1 the rewarded video.
void HouseAdOverlay::OnCreate() {
    auto& net = HouseAdNetwork::Get();

    // Stretched across the width. The centre sits half the height up, at 85, so the strip covers 0
    // to 170 from the bottom edge.
    banner_ = Node("Banner", nullptr, {0, 0}, {1, 0}, {0, kBannerHeight / 2}, {0, kBannerHeight});
    auto* strip = Shape(banner_, {0.16f, 0.2f, 0.42f}, 0);
    strip->gradient = true;
    strip->gradientColor = {0.3f, 0.2f, 0.5f};
    icons_[0] = Shape(Node("Icon", banner_, {0, 0.5f}, {0, 0.5f}, {100, 0}, {124, 124}), campaign.color, 30);
    initials_[0] = Text(&icons_[0]->gameObject(), "Initials", {0, 0}, {124, 124}, 54, kWhite);
    // Smaller than the icon, so a rim of the campaign colour stays visible: (124 - 112) / 2 = 6
    // units here, and 15 on the large cards.
    pictures_[0] = Node("Picture", &icons_[0]->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {112, 112})
                       ->AddComponent<engine::RawImage>();
    titles_[0] = Text(banner_, "Title", {-60, 22}, {560, 60}, 40, kWhite, false);
    auto* sub = Text(banner_, "Sub", {-60, -30}, {560, 50}, 28, {0.85f, 0.88f, 1}, false);
    sub->SetText("Free - by the makers of this game");
    GameObject* play = Node("Play", banner_, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {220, 100});
    Shape(play, kGreen, 50);
    Text(play, "Label", {0, 0}, {220, 100}, 40, kWhite)->SetText("PLAY");
    // campaign.open is read at the tap, not now, so it may be set or replaced after the overlay is
    // made. The network hears of the click first.
    play->AddComponent<engine::Button>()->onClick.AddListener([this](const engine::CallArg&) {
        HouseAdNetwork::Get().Click(HouseAdNetwork::Format::Banner);
        if (campaign.open) campaign.open();
    });
    AdMarker(banner_, {0, 1}, {56, -30});

    // Builds both full-screen ads from one layout: pass 0 is the interstitial, pass 1 the rewarded
    // video with its progress bar and countdown.
    for (int i = 0; i < 2; ++i) {
        const bool video = i == 1;
        GameObject* screen =
            Node(video ? "Rewarded" : "Interstitial", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Shape(screen, {0.03f, 0.03f, 0.08f, 0.86f}, 0);
        GameObject* card = Card(screen, "Card");
        icons_[1 + i] =
            Shape(Node("Icon", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {380, 380}), campaign.color, 90);
        initials_[1 + i] = Text(&icons_[1 + i]->gameObject(), "Initials", {0, 0}, {380, 380}, 160, kWhite);
        pictures_[1 + i] =
            Node("Picture", &icons_[1 + i]->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {350, 350})
                ->AddComponent<engine::RawImage>();
        // Refresh moves this icon up and down from a height of 260, the same height it is given
        // above; change both together.
        if (video) bouncer_ = icons_[2]->gameObject().GetComponent<engine::RectTransform>();
        titles_[1 + i] = Text(card, "Title", {0, -20}, {820, 90}, 64, kWhite);
        taglines_[i] = Text(card, "Tagline", {0, -120}, {780, 110}, 34, {0.9f, 0.92f, 1});
        GameObject* install = Node("Install", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {520, 130});
        Shape(install, kGreen, 65);
        Text(install, "Label", {0, 0}, {520, 130}, 50, kWhite)->SetText(video ? "PLAY FREE" : "INSTALL");
        const auto format = video ? HouseAdNetwork::Format::Rewarded : HouseAdNetwork::Format::Interstitial;
        install->AddComponent<engine::Button>()->onClick.AddListener([this, format](const engine::CallArg&) {
            HouseAdNetwork::Get().Click(format);
            if (campaign.open) campaign.open();
        });
        AdMarker(card, {0, 1}, {80, -50});
        GameObject* close = Node("Close", card, {1, 1}, {1, 1}, {-60, -60}, {84, 84});
        auto* disc = Shape(close, {0, 0, 0, 0.55f}, 0);
        disc->shape = engine::ShapeKind::Circle;
        Text(close, "X", {0, 2}, {84, 84}, 44, kWhite)->SetText("X");
        // The button only asks. The network ignores an interstitial's close before closeDelay, and
        // a rewarded video closed before its end loses its reward.
        close->AddComponent<engine::Button>()->onClick.AddListener([video](const engine::CallArg&) {
            video ? HouseAdNetwork::Get().CloseRewardedVideo() : HouseAdNetwork::Get().CloseInterstitial();
        });
        if (video) {
            rewarded_ = screen;
            GameObject* track = Node("Track", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {700, 30});
            Shape(track, {1, 1, 1, 0.25f}, 15);
            GameObject* bar = Node("Bar", track, {0, 0.5f}, {0, 0.5f}, {0, 0}, {700, 30});
            progress_ = bar->GetComponent<engine::RectTransform>();
            // With the pivot on the left edge, a change of width moves only the right end, so
            // Refresh can fill the bar by setting sizeDelta.x alone.
            progress_->pivot = {0, 0.5f};
            Shape(bar, kMarker, 15);
            countDown_ = Text(card, "CountDown", {0, -310}, {800, 70}, 42, kWhite);
        } else {
            interstitial_ = screen;
            interstitialClose_ = close;
            // Takes the close button's exact place and size in the card's top right corner;
            // Refresh shows one or the other, never both. Text anchors to the centre, hence the
            // two anchor changes below.
            interstitialWait_ = Text(card, "Wait", {-60, -60}, {84, 84}, 44, {1, 1, 1, 0.8f});
            interstitialWait_->gameObject().GetComponent<engine::RectTransform>()->anchorMin = {1, 1};
            interstitialWait_->gameObject().GetComponent<engine::RectTransform>()->anchorMax = {1, 1};
        }
    }
    (void)net;

    // The audio ad's small logo button: a grey disc with a bouncing equaliser while the jingle
    // plays, marked as an ad like every other screen. Placed where the service's unit says.
    audioButton_ = Node("AudioAd", nullptr, {0, 0}, {0, 0}, {0, 0}, {160, 160});
    auto* disc = Shape(audioButton_, {0.45f, 0.47f, 0.52f, 0.95f}, 0);
    disc->shape = engine::ShapeKind::Circle;
    disc->outlineWidth = 5;
    disc->outlineColor = {1, 1, 1, 0.9f};
    for (int i = 0; i < 3; ++i) {
        // Centres at -34, 0 and 34 with a width of 22 leave gaps of 12 units. The height of 60
        // lasts only until RefreshAudioAd animates it.
        GameObject* bar = Node("Bar", audioButton_, {0.5f, 0.5f}, {0.5f, 0.5f},
                               {static_cast<float>(i - 1) * 34.f, 0}, {22, 60});
        Shape(bar, kWhite, 11)->shape = engine::ShapeKind::Capsule;
        audioBars_[i] = bar->GetComponent<engine::RectTransform>();
    }
    GameObject* marker = AdMarker(audioButton_, {1, 1}, {-4, -6});
    // The label is a node with its own fixed size, so it does not shrink with the marker and needs
    // the same new size and a smaller font.
    marker->GetComponent<engine::RectTransform>()->sizeDelta = {70, 40};
    marker->transform().Find("Label")->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {70,
                                                                                                        40};
    marker->transform().Find("Label")->gameObject().GetComponent<engine::TextLabel>()->fontSize = 26;
    audioButton_->AddComponent<engine::Button>()->onClick.AddListener([](const engine::CallArg&) {
        // Peek, so that a tap does not bring the audio service into being.
        if (AudioAdService* audio = AudioAdService::Peek()) audio->Click();
    });
    // Sits on the overlay's own object rather than on the button, which is deactivated whenever no
    // audio ad plays.
    jinglePlayer_ = gameObject().AddComponent<engine::AudioSource>();
    // Hides the idle screens right away instead of leaving them active until the first update.
    Refresh();
}

void HouseAdOverlay::OnUpdate() {
    Refresh();
}

void HouseAdOverlay::Refresh() {
    auto& net = HouseAdNetwork::Get();
    // Only the title and the picture's pointer are compared, so a new tagline or colour is taken
    // over when one of those two changes with it. shownOnce_ forces the first pass even for an
    // empty campaign.
    if (!shownOnce_ || shownTitle_ != campaign.title || shownPicture_ != campaign.picture.get()) {
        shownOnce_ = true;
        shownTitle_ = campaign.title;
        shownPicture_ = campaign.picture.get();
        pictureTime_ = 0;
        for (auto* t : titles_)
            if (t) t->SetText(campaign.title);
        for (auto* t : taglines_)
            if (t) t->SetText(campaign.tagline);
        for (auto* s : icons_)
            if (s) s->color = campaign.color;
        std::string initials;
        bool start = true;
        // Takes the first character after the start or a space, at most two: "Star Cafe Saga"
        // gives "SC". Several spaces in a row count as one gap.
        for (char ch : campaign.title) {
            if (start && ch != ' ' && initials.size() < 2) initials += ch;
            start = ch == ' ';
        }
        for (int i = 0; i < 3; ++i) {
            initials_[i]->SetText(initials);
            // The initials stand in for the picture, so exactly one of the two is active.
            initials_[i]->gameObject().SetActive(!campaign.picture);
            pictures_[i]->texture = campaign.picture;
            pictures_[i]->gameObject().SetActive(campaign.picture != nullptr);
        }
    }
    if (campaign.picture) {
        // Frames left to right, top to bottom; uv rows count from the bottom of the sheet.
        const int columns = std::max(campaign.columns, 1), rows = std::max(campaign.rows, 1);
        // Unscaled time keeps the picture moving while the game's time scale is zero.
        pictureTime_ += static_cast<float>(world().clock().unscaledDelta);
        const int frame = static_cast<int>(pictureTime_ / kFrameTime) % (columns * rows);
        const float w = 1.f / static_cast<float>(columns), h = 1.f / static_cast<float>(rows);
        // On a sheet of 4 columns and 2 rows, frame 5 is column 1 of the lower row: x = 0.25 * 1
        // and y = 0.5 * (2 - 1 - 1) = 0. A sheet of one cell gives the whole texture.
        const engine::Rect cell{w * static_cast<float>(frame % columns),
                                h * static_cast<float>(rows - 1 - frame / columns), w, h};
        for (auto* p : pictures_)
            p->uvRect = cell;
    }
    banner_->SetActive(net.bannerVisible());
    interstitial_->SetActive(net.interstitialShowing());
    if (net.interstitialShowing()) {
        // Mirrors the test in CloseInterstitial, so the button appears when a close would be
        // accepted. Rounded up: with a delay of 5 and 3.2 seconds shown, 1.8 are left and the
        // label reads 2.
        const double left = net.settings.closeDelay - net.interstitialShownFor();
        interstitialClose_->SetActive(left <= 0);
        interstitialWait_->gameObject().SetActive(left > 0);
        if (left > 0) interstitialWait_->SetText(std::to_string(static_cast<int>(std::ceil(left))));
    }
    RefreshAudioAd();
    rewarded_->SetActive(net.rewardedPlaying());
    if (net.rewardedPlaying()) {
        const double left = net.rewardedRemaining();
        // The lower bound keeps the division below valid for a video of zero length. With 20
        // seconds and 5 left the bar is 700 * (1 - 0.25) = 525 wide.
        const double length = std::max(0.01f, net.settings.videoLength);
        progress_->sizeDelta.x = static_cast<float>(700 * (1 - left / length));
        countDown_->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                     : "Reward earned!");
        // The "video": the game's icon bounces while it plays.
        const float t = static_cast<float>(length - left);
        // The absolute sine keeps the icon between 260 and 300, turning sharply at the bottom like
        // a bounce. It follows played time, so it stands still while the video is paused.
        bouncer_->anchoredPosition.y = 260 + 40 * std::fabs(std::sin(t * 3.f));
    }
}

// Uses Peek, so drawing never creates the audio service; without one the button is hidden and the
// jingle stopped, just as when no ad plays.
void HouseAdOverlay::RefreshAudioAd() {
    AudioAdService* audio = AudioAdService::Peek();
    const bool playing = audio && audio->playing();
    audioButton_->SetActive(playing);
    if (!playing) {
        if (jinglePlayer_->IsPlaying()) jinglePlayer_->Stop();
        return;
    }
    const auto& unit = audio->unit();
    // A unit without a size still gets a button of 16 points. Offsets name the bottom left corner
    // but the pivot is the centre, so half the size is added: offset 10 and size 50 put the centre
    // at 35 points, before scaling to canvas units.
    const float size = std::max(unit.buttonSize, 16.f) * kUnitsPerPoint;
    auto* rt = audioButton_->GetComponent<engine::RectTransform>();
    rt->sizeDelta = {size, size};
    rt->anchoredPosition = {unit.buttonX * kUnitsPerPoint + size / 2,
                            unit.buttonY * kUnitsPerPoint + size / 2};
    const float t = static_cast<float>(audio->played());
    // Each bar swings between 0.2 and 0.42 of the button's size, 20 to 42 for a size of 100; the
    // 1.3 step in phase keeps the three from moving together.
    for (int i = 0; i < 3; ++i)
        audioBars_[i]->sizeDelta.y =
            size * (0.2f + 0.22f * std::fabs(std::sin(t * 7.f + static_cast<float>(i) * 1.3f)));
    // Comparing the play count starts the jingle once per play, and restarts it even if one play
    // followed another without an idle frame between. The count is stored first, so a clip that
    // fails to load is tried and logged once per play, not every frame.
    if (audio->plays() != jinglePlays_) {
        jinglePlays_ = audio->plays();
        // Loaded at the first play and then kept. Without an assets root the ad runs silently and
        // logs nothing.
        if (!jingle_ && !world().assets().root().empty()) {
            std::string error;
            const std::string file = world().assets().Resolve(kJingle, &error, "");
            jingle_ = file.empty() ? nullptr : engine::AudioClip::Load(file, &error);
            if (!jingle_) engine::Log::Error("[HouseAds] audio ad jingle: " + error);
        }
        jinglePlayer_->clip = jingle_;
        if (jingle_) jinglePlayer_->Play();
    }
    // Set every frame, so muting the unit takes effect in the middle of a jingle.
    jinglePlayer_->mute = unit.muted;
}

}  // namespace sdk
