#pragma once
namespace platform {
class Engine;
class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    ~UiSystem();
    void processPointer(); // routes this frame's pointer events to the top-most element
private:
    Engine& engine_;
};
} // namespace platform
