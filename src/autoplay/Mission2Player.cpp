#include "autoplay/Mission2Player.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <spdlog/spdlog.h>

namespace autoplay {

namespace {

constexpr float kMinPixels = 5.0f;                 // a barrel a person picks out shows at least this big
constexpr glm::vec3 kBarrelSize{1.2f, 1.6f, 1.2f}; // m: about how big a barrel is
constexpr float kCell = 20.0f;                     // m: the sweep's squares
constexpr float kLookHeight = 90.0f;               // m: the view's height once zoomed in for the search
constexpr float kPinchFrom = 80.0f;                // pixels between the fingers when a pinch starts
constexpr int kPinchMoves = 6;
constexpr float kEdgeMargin = 0.02f; // share of the screen at its edges that does not count as seen
constexpr float kDragWide = 0.23f;   // share of the screen's width and height a drag may cover: from the
constexpr float kDragHigh = 0.28f;   // middle it then never reaches the controls in the corners
constexpr int kMaxTaps = 2;          // taps on one barrel before it counts as out of reach from here
constexpr double kTapPause = 0.15;   // s the finger rests after a tap (the barrel goes a frame later)
constexpr int kMaxDragsToGoal = 6;   // drags towards one cell before it counts as out of the view's reach
constexpr float kStuck = 1.0f;       // m the view must move for a drag to count
constexpr double kHintEvery = 6.0;   // s between two asks for the hint
constexpr int kMaxHints = 12;
constexpr const char* kFreeCamera = "vCam_Free";
constexpr const char* kHintButton = "openPanelM2PromtHint";
constexpr const char* kAdvertButton = "ShowRewardedAd";
constexpr const char* kAdvertClose = "AdvertCardClose";

// Our side of the map runs west from the gorge's half-way line, the enemy's east of it; as far
// north and south as the view scrolls.
constexpr GroundArea kOwnTerritory{-690.0f, -10.0f, -690.0f, 690.0f};

} // namespace

SweepGrid::SweepGrid(const GroundArea& area, float cell) {
    for (float x = area.xMin + cell * 0.5f; x < area.xMax; x += cell)
        for (float z = area.zMin + cell * 0.5f; z < area.zMax; z += cell)
            cells_.push_back({glm::vec3(x, 0.0f, z)});
}

std::optional<std::size_t> SweepGrid::next(const glm::vec3& from) const {
    std::optional<std::size_t> best;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].seen)
            continue;
        const float d = groundDistance(from, cells_[i].centre);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return best;
}

glm::vec2 dragTowards(glm::vec2 at, glm::vec2 screen) {
    const glm::vec2 v = screen * 0.5f - at;
    const glm::vec2 room(screen.x * kDragWide, screen.y * kDragHigh);
    float f = 1.0f;
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(v[axis]) > room[axis])
            f = std::min(f, room[axis] / std::abs(v[axis]));
    return v * f;
}

Mission2Player::Mission2Player() : Mission2Player(Search{2, "M2barrel", kOwnTerritory}) {}

Mission2Player::Mission2Player(Search search)
    : search_(std::move(search)),
      searching_(fmt::format("MISSION{}_SEARCHING_BARRELS_Continue", search_.mission)) {}

bool Mission2Player::inView(const Eyes& eyes, const glm::vec3& ground) const {
    const glm::vec3 middle = ground + glm::vec3(0.0f, kBarrelSize.y * 0.5f, 0.0f);
    const auto at = eyes.onScreen(middle);
    if (!at)
        return false;
    const glm::vec2 screen = eyes.screenSize(), p(*at);
    if (glm::any(glm::lessThan(p, screen * kEdgeMargin)) ||
        glm::any(glm::greaterThan(p, screen * (1.0f - kEdgeMargin))) || eyes.underControl(p))
        return false;
    // As big as a barrel there would show: the longest of its sides on screen.
    float across = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 half(0.0f);
        half[axis] = kBarrelSize[axis] * 0.5f;
        const auto a = eyes.onScreen(middle - half), b = eyes.onScreen(middle + half);
        if (a && b)
            across = std::max(across, glm::distance(glm::vec2(*a), glm::vec2(*b)));
    }
    return across >= kMinPixels;
}

bool Mission2Player::tapSeenBarrel(const Eyes& eyes, Hands& hands) {
    const glm::vec2 middle = eyes.screenSize() * 0.5f;
    ObjectRef best;
    float nearest = std::numeric_limits<float>::max();
    for (const ObjectRef& barrel : eyes.seen(search_.barrelName, kMinPixels)) {
        if (taps_[barrel->name()] >= kMaxTaps)
            continue;
        const auto at = eyes.onScreen(barrel->transform().position());
        const float d = at ? glm::distance(glm::vec2(*at), middle) : 0.0f;
        if (d < nearest) {
            nearest = d;
            best = barrel;
        }
    }
    if (!best)
        return false;
    ++taps_[best->name()];
    hands.tap(best->name());
    restUntil_ = eyes.sceneTime() + kTapPause;
    return true;
}

void Mission2Player::zoomIn(const Eyes& eyes, Hands& hands) {
    zoomed_ = true;
    const float spread = eyes.viewPosition().y / kLookHeight;
    if (spread <= 1.05f)
        return;
    // Two fingers on the middle row, the second moving out: the view closes in on the middle.
    const glm::vec2 middle = eyes.screenSize() * 0.5f;
    auto fingers = [&](float apart) {
        return nlohmann::json::array({{middle.x, middle.y}, {middle.x + apart, middle.y}});
    };
    hands.event({{"touch", fingers(kPinchFrom)}, {"phase", "began"}});
    for (int i = 1; i <= kPinchMoves; ++i) {
        const float f = static_cast<float>(i) / kPinchMoves;
        hands.event({{"touch", fingers(kPinchFrom * (1.0f + (spread - 1.0f) * f))}, {"phase", "moved"}});
    }
    hands.event({{"touch", fingers(kPinchFrom * spread)}, {"phase", "ended"}});
}

bool Mission2Player::buyHint(const Eyes& eyes, Hands& hands) {
    if (eyes.buttonShown(kAdvertButton)) {
        hands.button(kAdvertButton);
        return true;
    }
    const double now = eyes.sceneTime();
    if (hints_ < kMaxHints && (hintAsked_ < 0 || now - hintAsked_ >= kHintEvery) &&
        eyes.buttonShown(kHintButton)) {
        ++hints_;
        hintAsked_ = now;
        hands.button(kHintButton);
    }
    return true;
}

bool Mission2Player::play(const Eyes& eyes, Hands& hands) {
    if (eyes.state() != searching_)
        return false;
    // An advert bought for the hint is let run to its end: the hint comes after it.
    const bool advert = eyes.shown(kAdvertClose);
    if (advert && !watching_)
        hands.advert("watch");
    watching_ = advert;
    if (advert || eyes.sceneTime() < restUntil_)
        return true;
    // While the view moves from one camera to another a tap would miss: wait for it to stand.
    const std::string live = eyes.liveCamera();
    if (live.empty())
        return true;
    if (tapSeenBarrel(eyes, hands))
        return true;
    // A tip or a hint on show: watch it.
    if (live != kFreeCamera)
        return true;
    if (!zoomed_) {
        zoomIn(eyes, hands);
        return true;
    }
    const glm::vec2 screen = eyes.screenSize(), middle = screen * 0.5f;
    const auto centre = eyes.groundUnder(middle);
    if (!centre)
        return false;
    if (!grid_)
        grid_.emplace(search_.ground, kCell);
    grid_->look([&](const glm::vec3& p) { return inView(eyes, p); });

    for (;;) {
        const std::optional<std::size_t> goal = grid_->next(*centre);
        if (!goal)
            return buyHint(eyes, hands); // all looked over: some barrel hides where the sweep missed it
        if (goal != goal_) {
            goal_ = goal;
            dragsToGoal_ = 0;
        } else if (dragsToGoal_ >= kMaxDragsToGoal || groundDistance(lastCentre_, *centre) < kStuck) {
            grid_->giveUp(*goal); // the view is at its border, or does not get nearer
            continue;
        }
        break;
    }
    const glm::vec3 target = grid_->centre(*goal_);
    glm::vec2 at;
    if (const auto s = eyes.onScreen(target))
        at = glm::vec2(*s);
    else {
        // Behind the view: the way there across the ground, as it shows from the middle.
        const glm::vec3 step = *centre + glm::normalize(target - *centre) * kCell;
        const auto s2 = eyes.onScreen(step);
        if (!s2)
            return false;
        at = middle + (glm::vec2(*s2) - middle) * screen.x;
    }
    spdlog::debug("AUTOPLAY: search: view over ({:.0f}, {:.0f}), looking towards ({:.0f}, {:.0f})", centre->x,
                  centre->z, target.x, target.z);
    ++dragsToGoal_;
    lastCentre_ = *centre;
    hands.drag(dragTowards(at, screen));
    return true;
}

} // namespace autoplay
