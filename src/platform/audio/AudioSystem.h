#pragma once
namespace platform {
class Engine;
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine) : engine_(engine) {}
    ~AudioSystem();
    void update(); // per frame: finished sounds end
private:
    Engine& engine_;
};
} // namespace platform
