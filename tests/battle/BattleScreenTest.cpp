// What the battle screen shows a player: marks on the mission's targets, one prompt at a time, and a
// layout in which nothing leaves the screen, covers another control or clips its text.

#include "battle/PromptQueue.h"
#include "battle/TargetMarkers.h"
#include "game/SceneSteps.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/camera/CameraSystem.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"
#include "progression/StoredState.h"
#include "support/Level1Battle.h"

#if SKYTURN_HAVE_DESKTOP
#include "host/desktop/UiFonts.h"
#endif

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using battle::GameStatus;
using battle::Scene1Manager;
using platform::Ref;
using platform::SceneObject;

namespace {

Ref<Scene1Manager> startMission(testing_support::TestWorld& world, int mission,
                                const std::string& language = "en", glm::ivec2 screen = {1280, 720}) {
    world.engine->setScreenSize(screen.x, screen.y);
    world.engine->device().setSystemLanguage(language);
    world.store().setInt(progression::kCurrentMission, mission);
    return testing_support::startLevel1(world);
}

void frames(testing_support::TestWorld& world, int n) {
    for (int i = 0; i < n; ++i)
        world.engine->frame(1.0 / 60.0);
}

// Into the player's choosing state, with the briefing and its cut-scenes skipped (the planes are
// shown as the cut-scenes' end shows them).
void toPlayersTurn(testing_support::TestWorld& world, Scene1Manager& m) {
    for (const char* panel : {"panelMission1Info", "panelMission3Info"})
        if (Ref<SceneObject> o = world.scene().find(panel))
            o->setActive(false);
    for (const Ref<SceneObject>& plane : m.PlayerCharecters)
        plane->setActive(true);
    m.gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_Begin;
    frames(world, 3);
}

TEST(TargetMarks, ARingOverATargetOnScreenAndAnArrowAtTheEdgeTowardsOneOffIt) {
    const glm::vec2 screen{1280, 720};
    // 40 from the sides, 100 from the bottom and 60 from the top; the top left keeps 200 x 150 free,
    // the top right 400 x 250.
    const battle::ArrowBounds bounds{{40, 100, 40, 60}, {200, 150}, {400, 250}};
    struct Case {
        const char* name;
        glm::vec3 projected;
        bool onScreen;
        glm::vec2 direction; // the arrow's, when off screen
        glm::vec2 at;        // where the arrow sits
    } cases[] = {
        {"in view", {300, 200, 50}, true, {}, {300, 200}},
        {"on the edge", {1280, 0, 50}, true, {}, {1280, 0}},
        {"right of the view", {3000, 360, 50}, false, {1, 0}, {1240, 360}},
        {"above the view", {640, 5000, 50}, false, {0, 1}, {640, 660}},
        {"below the view, above the bottom inset", {640, -5000, 50}, false, {0, -1}, {640, 100}},
        {"behind, seen mirrored to the left", {100, 360, -50}, false, {1, 0}, {1240, 360}},
        {"straight behind", {640, 360, -50}, false, {0, -1}, {640, 100}},
        // Towards the lower left corner the bottom inset is met first (260 below the centre).
        {"far below and left", {-4360, -4640, 50}, false, glm::normalize(glm::vec2(-1, -1)), {380, 100}},
        // Up and right the way to the top edge crosses the top right's controls: the arrow stops at
        // their side; up and left it stops below the icons.
        {"up and right, beside the top right's controls",
         {640 + 5000, 360 + 5000, 50},
         false,
         glm::normalize(glm::vec2(1, 1)),
         {880, 600}},
        {"up and left, beside the top left's icons",
         {640 - 5000, 360 + 3000, 50},
         false,
         glm::normalize(glm::vec2(-5, 3)),
         {200, 624}},
        {"up and a little left, the top edge is free",
         {640 - 500, 360 + 5000, 50},
         false,
         glm::normalize(glm::vec2(-500, 5000)),
         {610, 660}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const battle::TargetMark mark = battle::placeTargetMark(c.projected, screen, bounds);
        EXPECT_EQ(mark.onScreen, c.onScreen);
        EXPECT_NEAR(mark.position.x, c.at.x, 0.01f);
        EXPECT_NEAR(mark.position.y, c.at.y, 0.01f);
        if (!c.onScreen) {
            EXPECT_NEAR(mark.direction.x, c.direction.x, 1e-4f);
            EXPECT_NEAR(mark.direction.y, c.direction.y, 1e-4f);
        }
    }
}

// Mission 1's jeep and mission 3's tanks are marked only in the player's turn; the mark is a ring
// while the target is in view and an arrow once the camera looks away; a won mission marks nothing.
TEST(TargetMarks, TheMissionsTargetsAreMarkedInThePlayersTurn) {
    for (const int mission : {1, 3}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        testing_support::TestWorld world;
        Ref<Scene1Manager> m = startMission(world, mission);
        ASSERT_TRUE(m);
        auto* marks = world.scene().findObjectOfType<battle::TargetMarkers>();
        ASSERT_TRUE(marks);
        frames(world, 2);
        EXPECT_EQ(marks->ringsShown() + marks->arrowsShown(), 0) << "the briefing shows no marks";

        toPlayersTurn(world, *m);
        const auto targets = battle::missionTargets(*m);
        ASSERT_EQ(targets.size(), mission == 1 ? 1u : m->EnemyCharecters.size());
        ASSERT_FALSE(targets.empty());
        EXPECT_EQ(marks->ringsShown() + marks->arrowsShown(), static_cast<int>(targets.size()));
        EXPECT_EQ(marks->ownMarksShown(), static_cast<int>(m->PlayerCharecters.size()))
            << "the planes to pick are marked while the player chooses";

        // The free camera straight over the first target, looking down: it is in view.
        platform::Transform& cam = m->vCam_Free->transform();
        const glm::vec3 at = targets[0]->transform().position();
        cam.setPositionAndRotation(at + glm::vec3(0, 150, 0), glm::quat(glm::radians(glm::vec3(90, 0, 0))));
        frames(world, 3);
        EXPECT_GE(marks->ringsShown(), 1);
        // Looking up at the sky: every target is off screen.
        cam.setPositionAndRotation(at + glm::vec3(0, 150, 0), glm::quat(glm::radians(glm::vec3(-90, 0, 0))));
        frames(world, 3);
        EXPECT_EQ(marks->ringsShown(), 0);
        EXPECT_EQ(marks->arrowsShown(), static_cast<int>(targets.size()));

        m->activePlayerPlane = m->PlayerCharecters.front();
        m->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_End;
        frames(world, 3);
        EXPECT_EQ(marks->ownMarksShown(), 0) << "a picked plane needs no mark";
        EXPECT_EQ(marks->arrowsShown(), static_cast<int>(targets.size())) << "the targets stay marked";

        m->missionComleted = true;
        frames(world, 2);
        EXPECT_EQ(marks->ringsShown() + marks->arrowsShown(), 0) << "nothing is left to mark";
    }
}

// An empty count turns red and shows the shop's cart; its row opens the shop.
TEST(AmmoRows, AnEmptyCountPointsToTheShop) {
    testing_support::TestWorld world;
    Ref<Scene1Manager> m = startMission(world, 1);
    ASSERT_TRUE(m);
    toPlayersTurn(world, *m);
    const Ref<SceneObject> cart = world.scene().findIncludingInactive("hudBombs_shop");
    ASSERT_TRUE(cart);
    for (const int bombs : {2, 0, 1}) {
        SCOPED_TRACE(bombs);
        m->inventoryPlayerCommonBombs = bombs;
        frames(world, 1);
        EXPECT_EQ(cart->activeSelf(), bombs == 0);
        EXPECT_EQ(m->playerCommonBombsCountText->color.y < 0.5f, bombs == 0) << "red only when empty";
    }
    m->inventoryPlayerCommonBombs = 0;
    frames(world, 1);
    const glm::vec2 row = platform::uiFrameOf(*world.scene().find("hudBombs")).screenRect().center();
    world.engine->input().mouseButton(platform::kMouseLeft, true, row);
    frames(world, 1);
    world.engine->input().mouseButton(platform::kMouseLeft, false, row);
    frames(world, 2);
    EXPECT_TRUE(m->panelShop->activeSelf()) << "the row opens the shop";
}

bool shownNow(testing_support::TestWorld& world, const Ref<SceneObject>& panel) {
    const auto* group = panel->getComponent<platform::UiGroup>();
    return panel->activeInHierarchy() && (!group || group->shown) &&
           world.engine->ui().hitTest(platform::uiFrameOf(*panel).screenRect().center()).alive();
}

// Two prompts at once show one: a message that comes while another is open waits for it; a panel
// the player opens (the in-level menu) goes over a briefing, which is back once the menu closes.
TEST(Prompts, OnlyOneIsShownAndTheOthersWaitTheirTurn) {
    testing_support::TestWorld world;
    Ref<Scene1Manager> m = startMission(world, 2);
    ASSERT_TRUE(m);
    frames(world, 2);
    const Ref<SceneObject> briefing = world.scene().find("panelMission2Info");
    ASSERT_TRUE(briefing && shownNow(world, briefing));
    const Ref<SceneObject> reward = world.scene().findIncludingInactive("panelShowRewardedMoney");
    const Ref<SceneObject> rank = world.scene().findIncludingInactive("panelShowNewRankPromt");
    const Ref<SceneObject> menu = world.scene().findIncludingInactive("panelLevelMenu");
    ASSERT_TRUE(reward && rank && menu);
    const auto* queue = world.scene().findObjectOfType<battle::PromptQueue>();
    ASSERT_TRUE(queue);

    reward->setActive(true);
    frames(world, 1);
    rank->setActive(true);
    frames(world, 1);
    EXPECT_EQ(queue->shown(), reward) << "the message goes before the briefing";
    EXPECT_TRUE(shownNow(world, reward));
    EXPECT_FALSE(shownNow(world, rank)) << "the rank prompt waits for the reward panel";
    EXPECT_FALSE(shownNow(world, briefing));
    EXPECT_TRUE(rank->activeInHierarchy() && briefing->activeInHierarchy()) << "waiting is not closing";

    reward->setActive(false);
    frames(world, 1);
    EXPECT_TRUE(shownNow(world, rank));
    rank->setActive(false);
    frames(world, 1);
    EXPECT_TRUE(shownNow(world, briefing));

    menu->setActive(true);
    frames(world, 1);
    EXPECT_TRUE(shownNow(world, menu));
    EXPECT_FALSE(shownNow(world, briefing)) << "the menu is not mixed with the briefing";
    menu->setActive(false);
    frames(world, 1);
    EXPECT_TRUE(shownNow(world, briefing));
}

// ---- layout ----
// Text is measured with the desktop's own fonts, so the layout check needs the desktop build.
#if SKYTURN_HAVE_DESKTOP

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const platform::Transform* p = o.transform().parent();
         p && !p->object().getComponent<platform::Canvas>(); p = p->parent())
        path = p->object().name() + "/" + path;
    return path;
}

bool under(const SceneObject& o, const char* name) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().name() == name)
            return true;
    return false;
}

const SceneObject* sliderOf(const SceneObject& o) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().getComponent<platform::Slider>())
            return &t->object();
    return nullptr;
}

bool related(const SceneObject& a, const SceneObject& b) {
    return &a == &b || a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

bool overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    constexpr float kSlack = 0.5f; // pixels: rects that only touch do not overlap
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
           b.y + kSlack < a.y + a.h;
}

constexpr int kTitleFontSize = 48; // the renderer draws labels this large and larger in bold

// Every drawn element of the battle screen now (the target marks aside): inside the screen, its text
// inside its rect, and covering no element of another control.
void expectTidy(testing_support::TestWorld& world, host::UiFonts& fonts, const std::string& when) {
    SCOPED_TRACE(when);
    const glm::vec2 screen(static_cast<float>(world.engine->screenWidth()),
                           static_cast<float>(world.engine->screenHeight()));
    struct Drawn {
        const SceneObject* object;
        platform::ScreenRect rect;
    };
    std::vector<Drawn> drawn;
    for (const platform::UiDrawItem& item : world.engine->ui().visibleElementsInDrawOrder()) {
        const SceneObject& o = item.graphic->object();
        if (under(o, "TargetMarkers") || under(o, "panelDarkOut") || under(o, "panelDarkIn") ||
            item.graphic->color.w <= 0.0f)
            continue;
        drawn.push_back({&o, item.rect});
        const platform::ScreenRect& r = item.rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screen.x + 0.5f &&
                    r.y + r.h <= screen.y + 0.5f)
            << pathOf(o) << " leaves the screen: " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        if (const auto* text = dynamic_cast<const platform::Text*>(item.graphic.get());
            text && !text->text.empty()) {
            const float scale = std::abs(platform::uiFrameOf(o).scale.y);
            const int pixels = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
            host::UiCoverage glyphs;
            const int wrap = text->wrap ? std::max(1, static_cast<int>(std::floor(r.w))) : 0;
            ASSERT_TRUE(fonts.render(text->text, pixels, text->fontSize >= kTitleFontSize, wrap,
                                     host::UiLineAlign::Left, glyphs));
            EXPECT_LE(glyphs.width, r.w + 1.0f)
                << pathOf(o) << " \"" << text->text << "\" is cut at the sides";
            EXPECT_LE(glyphs.height, r.h + 1.0f)
                << pathOf(o) << " \"" << text->text << "\" is cut at the top";
        }
    }
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const SceneObject& a = *drawn[i].object;
            const SceneObject& b = *drawn[j].object;
            // A slider's thumb, fill and marks lie on its track by design.
            if (related(a, b) || (sliderOf(a) && sliderOf(a) == sliderOf(b)))
                continue;
            EXPECT_FALSE(overlap(drawn[i].rect, drawn[j].rect))
                << pathOf(a) << " and " << pathOf(b) << " overlap";
        }
}

// The battle screen in the player's turn at three screen sizes and both languages: choosing a plane,
// each slider with every weapon button and the heat-trap button, and mission 2's counter.
TEST(BattleScreenLayout, NothingLeavesTheScreenCoversAnotherControlOrClipsItsText) {
    host::UiFonts fonts;
    std::string error;
    ASSERT_TRUE(fonts.init(error)) << error;
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(2560, 1440)})
        for (const std::string language : {"ru", "en"})
            for (const int mission : {1, 2}) {
                const std::string run = std::to_string(size.x) + "x" + std::to_string(size.y) + " " +
                                        language + " mission " + std::to_string(mission);
                testing_support::TestWorld world;
                Ref<Scene1Manager> m = startMission(world, mission, language, size);
                ASSERT_TRUE(m) << run;
                if (mission == 2) {
                    world.scene().find("panelMission2Info")->setActive(false);
                    m->gameStatus = GameStatus::INTRO_MISSION2_End;
                    frames(world, 3);
                    expectTidy(world, fonts, run + ", searching barrels");
                    continue;
                }
                toPlayersTurn(world, *m);
                expectTidy(world, fonts, run + ", choosing a plane");
                m->inventoryPlayerTesla = 1;
                m->activePlayerPlane = m->PlayerCharecters.front();
                m->gameStatus = GameStatus::PLAYER_CHOOSING_PLANE_End;
                frames(world, 3);
                ASSERT_EQ(m->gameStatus, GameStatus::PLAYER_SLIDERROTATE_MOVE_Begin) << run;
                game::setActive(m->buttonShootTeplo, true);
                frames(world, 1);
                expectTidy(world, fonts, run + ", turning");
                game::setActive(m->sliderRotate, false);
                game::setActive(m->sliderMove, true);
                frames(world, 1);
                expectTidy(world, fonts, run + ", thrust");
            }
}

#endif

} // namespace
