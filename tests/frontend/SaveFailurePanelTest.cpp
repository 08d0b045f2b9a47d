// The panel that tells the player progress cannot be saved, in the menu and in the battle, on a
// Russian and on an English device: it opens on a failed save, above every other screen, says why in
// the device's language, closes with its button, and stays closed (across scene loads too) until a
// save has gone through and a new failure begins.

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/FaultyVfs.h"
#include "support/Level1Battle.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::FaultyVfs;

struct Case {
    const char* scene;
    const char* language;
    const char* header;  // the panel's title
    const char* because; // part of the reason a full disk gives
    const char* close;   // the button's caption
};

std::string labelText(platform::Scene& scene, const char* name) {
    const auto o = scene.findIncludingInactive(name);
    const auto* t = o ? o->getComponent<platform::Text>() : nullptr;
    return t ? t->text : "<no label " + std::string(name) + ">";
}

TEST(SaveFailurePanelTest, OpensOnceAFailureAboveEverythingInTheDevicesLanguage) {
    const Case cases[] = {
        {"Intro", "en", "Progress cannot be saved", "The disk is full.", "Close"},
        {"Intro", "ru", "Прогресс не сохраняется", "На диске закончилось место.", "Закрыть"},
        {"Level1", "en", "Progress cannot be saved", "The disk is full.", "Close"},
        {"Level1", "ru", "Прогресс не сохраняется", "На диске закончилось место.", "Закрыть"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.language);
        FaultyVfs disk;
        testing_support::TestWorld world;
        world.engine->device().setSystemLanguage(c.language);
        platform::SettingsStore& store = world.store();
        turns::registerTurnTypes();
        const auto load = [&] {
            std::vector<std::string> errors;
            ASSERT_TRUE(world.engine->loadSceneNow(c.scene, errors)) << (errors.empty() ? "" : errors[0]);
            world.run(0.1);
        };
        load();
        platform::Scene& scene = world.scene();
        const auto panelShown = [&] {
            const auto panel = world.scene().findIncludingInactive("panelSaveFailed");
            return panel && panel->activeInHierarchy();
        };
        const auto failedSave = [&](int money) {
            store.setInt("playerMoney", money);
            EXPECT_FALSE(store.save());
            world.run(0.05);
        };
        ASSERT_FALSE(panelShown());

        FaultyVfs::failWrites(true);
        failedSave(77);
        ASSERT_TRUE(panelShown());
        EXPECT_EQ(labelText(scene, "panelSaveFailed_header"), c.header);
        EXPECT_EQ(labelText(scene, "panelSaveFailed_Close"), c.close);
        EXPECT_EQ(labelText(scene, "panelSaveFailed_reason").rfind(c.because, 0), 0u)
            << labelText(scene, "panelSaveFailed_reason");
        EXPECT_NE(labelText(scene, "panelSaveFailed_detail").find(store.databasePath().string()),
                  std::string::npos);
        // Drawn over every other canvas of the scene.
        const auto* own = scene.find("SaveFailureCanvas")->getComponent<platform::Canvas>();
        for (const platform::Canvas* other : scene.findObjectsOfType<platform::Canvas>(true)) {
            if (other != own) {
                EXPECT_GT(own->sortingOrder, other->sortingOrder) << other->object().name();
            }
        }

        scene.findIncludingInactive("buttonSaveFailedClose")->getComponent<platform::Button>()->click();
        EXPECT_FALSE(panelShown());
        failedSave(78);
        EXPECT_FALSE(panelShown()) << "the same failure is told once";
        load();
        EXPECT_FALSE(panelShown()) << "also after a scene load";

        FaultyVfs::failWrites(false);
        store.setInt("playerMoney", 79);
        EXPECT_TRUE(store.save());
        EXPECT_FALSE(store.saveFailing());
        FaultyVfs::failWrites(true);
        failedSave(80);
        EXPECT_TRUE(panelShown()) << "a new failure after a good save is told again";
        FaultyVfs::failWrites(false);
        world.engine.reset(); // the store closes before the file layer goes
    }
}

} // namespace
