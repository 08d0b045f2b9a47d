/*
 * Steps through the story on request: start picks the language and writes the texts, two
 * operations each play one animator state, and the last hands over to Loader. The scene reaches
 * these operations by the names registered in reflect. The current page is not tracked here, so
 * the page order is whatever order the operations are called in.
 */
#include "frontend/PreludeManager.h"

#include "frontend/Loader.h"
#include "platform/Engine.h"
#include "platform/animation/Animator.h"

#include <spdlog/spdlog.h>

namespace frontend {

void PreludeManager::reflect(platform::TypeBuilder<PreludeManager>& t) {
    t.field("myCanvas", &PreludeManager::myCanvas)
        .field("panel1", &PreludeManager::panel1)
        .field("panel2", &PreludeManager::panel2)
        .field("introText1", &PreludeManager::introText1)
        .field("introText2", &PreludeManager::introText2)
        .field("introText3", &PreludeManager::introText3)
        .field("buttonNext1", &PreludeManager::buttonNext1)
        .field("buttonNext2", &PreludeManager::buttonNext2)
        .field("buttonNext3", &PreludeManager::buttonNext3)
        .op("setGameLanguage", &PreludeManager::setGameLanguage)
        .op("showImagePart2", &PreludeManager::showImagePart2)
        .op("showImagePart3", &PreludeManager::showImagePart3)
        .op("BeginScene1", &PreludeManager::BeginScene1);
}

void PreludeManager::start() {
    // Has to come first: the check below reads gameLanguage, which holds RUS until this call.
    setGameLanguage();
    // Set before the early return, so normal speed comes back in every language.
    engine().time().timeScale = 1.0f;
    // Any language but ENG keeps the texts authored in the scene.
    if (gameLanguage != GameLanguage::ENG)
        return;
    // An unset label is skipped, so the others are still written.
    const auto write = [](const platform::Ref<platform::Text>& label, const char* text) {
        if (label)
            label->text = text;
    };
    write(introText1,
          "The insane military dictator leads a secret international criminal organization. He is "
          "obsessed with the idea of taking over the world.");
    write(introText2, "His troops, controlled by Artifical Intelegence (AI), capture more and more new "
                      "territories. Destroy settlements. Poison the environment with toxin and chemicals.");
    write(introText3, "It's time to stop the insane dictator. You are a pilot of the squadron \"Ironwing\". "
                      "Liberate the occupied territories and destroy the dictator with his troops");
    write(buttonNext1, "Next");
    write(buttonNext2, "Next");
    write(buttonNext3, "Next");
}

void PreludeManager::setGameLanguage() {
    gameLanguage = deviceLanguage(engine());
}

void PreludeManager::playPage(const char* state) {
    // An unset canvas and a canvas without an Animator both end as null, so one check covers both.
    platform::Animator* animator = myCanvas ? myCanvas->getComponent<platform::Animator>() : nullptr;
    if (!animator) {
        spdlog::warn("PRELUDE: myCanvas has no animator for '{}'", state);
        return;
    }
    animator->play(state);
}

void PreludeManager::showImagePart2() {
    playPage("Prelude Image2");
}

void PreludeManager::showImagePart3() {
    playPage("Prelude Image3");
}

void PreludeManager::BeginScene1() {
    Loader::Load(engine(), Loader::Scene::Level1);
}

} // namespace frontend
