// A button calls an operation by name, and the operation starts a routine that waits in game time:
// reflection, operations, the UI model and coroutines.
//
//     build/examples/example_button_and_routine

#include "game/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

#include <cstdio>

using namespace platform;

struct Launcher : Component {
    static constexpr const char* typeName = "ExampleLauncher";
    // Fields and operations by name: scene files fill the fields, buttons and delayed calls run the
    // operations.
    static void reflect(TypeBuilder<Launcher>& t) {
        t.field("count", &Launcher::count).op("launch", &Launcher::launch);
    }
    int count = 3; // seconds of countdown
    bool launched = false;

    void launch() { startRoutine(countdown()); }

    Routine countdown() {
        for (int i = count; i > 0; --i) {
            std::printf("%d...\n", i);
            co_await wait(1.0); // game seconds: a paused game holds it
        }
        std::printf("launch at %.2f s\n", engine().time().time);
        launched = true;
    }
};

int main() {
    game::registerAllTypes();
    Registry::instance().add<Launcher>();
    Engine engine({});
    Launcher& launcher = engine.scene().createObject("Launcher").addComponent<Launcher>();

    // A canvas with one button whose click runs Launcher.launch, as a scene file would bind it.
    SceneObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& buttonObject = engine.scene().createObject("buttonLaunch", &canvas.transform());
    buttonObject.addComponent<UiRect>().sizeDelta = {300, 120};
    buttonObject.addComponent<Image>();
    buttonObject.addComponent<Button>().onClick.push_back(Call{Ref<Component>(launcher), "launch"});

    // Press and release in the middle of the screen, as the host does with a real pointer.
    const glm::vec2 middle(engine.screenWidth() / 2.0f, engine.screenHeight() / 2.0f);
    engine.input().pointerDown(0, middle);
    engine.frame(1.0 / 60);
    engine.input().pointerUp(0, middle);
    for (int frame = 0; frame < 5 * 60 && !launcher.launched; ++frame)
        engine.frame(1.0 / 60);
    return launcher.launched ? 0 : 1;
}
