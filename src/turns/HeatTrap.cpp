// The heat trap: the player's answer to a rocket homing on one of the player's planes.

#include "battle/Scene1Manager.h"
#include "game/Effects.h"
#include "game/SceneSteps.h"
#include "game/Sound.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "progression/StoredState.h"
#include "turns/Ammunition.h"
#include "turns/Crashes.h"
#include "turns/RocketPlaneLaunch.h"

namespace battle {

void Scene1Manager::shootTeplo() {
    if (turns::refuseWhenEmpty(*this, inventoryPlayerTeplo))
        return;
    // Only rockets aimed at the player's planes come from the player planes' template.
    const platform::Ref<platform::SceneObject> rocket = object().scene().find("RocketRed1(Clone)");
    auto* launch = rocket ? rocket->getComponent<turns::RocketPlaneLaunch>() : nullptr;
    if (!launch || !launch->rocketTarget)
        return;
    platform::SceneObject& target = *launch->rocketTarget;
    moveCameraToChosenUser(target);
    game::playChildEffect(target, "myTeploZashita");
    game::playSound("teploZashita");
    launch->rocketDestroyWithDelay();
    turns::spend(*this, inventoryPlayerTeplo, progression::kPlayerTeplo);
    turns::setCount(playerTeploCountText, inventoryPlayerTeplo);
}

void Scene1Manager::buttonShootTeploEnable() {
    game::setActive(buttonShootTeplo, true);
}

void Scene1Manager::buttonShootTeploDisable() {
    game::setActive(buttonShootTeplo, false);
}

void Scene1Manager::reflectHeatTrap(platform::TypeBuilder<Scene1Manager>& t) {
    t.op("shootTeplo", &Scene1Manager::shootTeplo)
        .op("buttonShootTeploEnable", &Scene1Manager::buttonShootTeploEnable)
        .op("buttonShootTeploDisable", &Scene1Manager::buttonShootTeploDisable);
}

} // namespace battle
