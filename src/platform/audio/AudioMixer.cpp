#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace platform {

AudioMixer::AudioMixer() {
    groups_.push_back({kMaster, -1});
    groups_.push_back({"Music", 0});
    groups_.push_back({"Sounds", 0});
}

int AudioMixer::groupIndex(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool AudioMixer::hasGroup(std::string_view name) const {
    return groupIndex(name) >= 0;
}

bool AudioMixer::addGroup(std::string name, std::string_view parent) {
    if (hasGroup(name)) {
        spdlog::error("AUDIO: mixer group '{}' exists already", name);
        return false;
    }
    const int p = groupIndex(parent);
    if (p < 0) {
        spdlog::error("AUDIO: mixer group '{}' not added: no parent group '{}'", name, parent);
        return false;
    }
    groups_.push_back({std::move(name), p});
    return true;
}

AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    return it == parameters_.end() ? nullptr : &*it;
}

void AudioMixer::exposeParameter(std::string name, const std::vector<std::string>& groups,
                                 float defaultDecibels) {
    Parameter bound;
    bound.name = name;
    bound.decibels = std::clamp(defaultDecibels, kMinDecibels, kMaxDecibels);
    for (const std::string& g : groups) {
        const int index = groupIndex(g);
        if (index < 0)
            spdlog::error("AUDIO: mixer parameter '{}' cannot drive the unknown group '{}'", name, g);
        else
            bound.groups.push_back(index);
    }
    if (Parameter* existing = parameter(name))
        *existing = std::move(bound);
    else
        parameters_.push_back(std::move(bound));
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
    Parameter* p = parameter(name);
    if (!p) {
        spdlog::error("AUDIO: the mixer has no parameter '{}'", name);
        return false;
    }
    // NaN from a broken slider or store value keeps the old value.
    if (!std::isnan(decibels))
        p->decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const Parameter& p) { return p.name == name; });
    if (it == parameters_.end())
        return false;
    decibels = it->decibels;
    return true;
}

float AudioMixer::decibelsToGain(float decibels) {
    if (decibels <= kMinDecibels)
        return 0.0f;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::groupGain(std::string_view group) const {
    int index = groupIndex(group);
    if (index < 0)
        index = 0;
    float gain = 1.0f;
    for (; index >= 0; index = groups_[static_cast<std::size_t>(index)].parent)
        for (const Parameter& p : parameters_)
            if (std::find(p.groups.begin(), p.groups.end(), index) != p.groups.end())
                gain *= decibelsToGain(p.decibels);
    return gain;
}

} // namespace platform
