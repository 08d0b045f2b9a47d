#pragma once
// The prelude: three story pages between the menu and the first battle, each with its "Next"
// button. Page 1 shows as the scene is authored; the canvas's animator brings in page 2 ("Prelude
// Image2") and page 3 ("Prelude Image3"); the last button goes through the loading scene to the
// battle. The menu left the game in slow motion; the story runs at normal speed.

#include "frontend/GameLanguage.h"
#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/ui/Text.h"

namespace frontend {

class PreludeManager : public platform::Component {
public:
    static constexpr const char* typeName = "PreludeManager";
    static void reflect(platform::TypeBuilder<PreludeManager>& t);

    platform::Ref<platform::SceneObject> myCanvas; // carries the animator of the pages
    platform::Ref<platform::SceneObject> panel1;   // the pages, for the scene's own use
    platform::Ref<platform::SceneObject> panel2;
    platform::Ref<platform::Text> introText1; // the three story texts
    platform::Ref<platform::Text> introText2;
    platform::Ref<platform::Text> introText3;
    platform::Ref<platform::Text> buttonNext1; // captions of the three "Next" buttons
    platform::Ref<platform::Text> buttonNext2;
    platform::Ref<platform::Text> buttonNext3;
    GameLanguage gameLanguage = GameLanguage::RUS;

    void start() override;
    void setGameLanguage();
    void showImagePart2();
    void showImagePart3();
    void BeginScene1();

private:
    void playPage(const char* state);
};

} // namespace frontend
