/*
 * Works out the linear gain of each group in a mixer from decibel parameters, and converts mixer
 * references to and from scene JSON. Parameters refer to groups by index, and groups are only ever
 * appended, so those indices stay valid. The gains are computed together when one is first asked
 * for and then kept; adding a group, exposing a parameter or setting one empties them, so the next
 * groupGain call computes them afresh.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>
#include <utility>

namespace platform {

AudioMixer::AudioMixer(std::string name) {
    // The root must exist before the parameter is exposed: name() reads the first group, and
    // exposeParameter looks its groups up by name.
    groups_.push_back({std::move(name), -1});
    exposeParameter(kVolume, {groups_.front().name}, 0.0f);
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
        spdlog::error("AUDIO: mixer '{}' has a group '{}' already", this->name(), name);
        return false;
    }
    // The parent has to exist already, so its index is lower than the new group's. The tree
    // therefore has no cycles, and the walk up in groupGain always ends at the root.
    const int p = parent.empty() ? 0 : groupIndex(parent);
    if (p < 0) {
        spdlog::error("AUDIO: group '{}' not added to mixer '{}': no parent group '{}'", name, this->name(),
                      parent);
        return false;
    }
    groups_.push_back({std::move(name), p});
    gains_.clear();
    return true;
}

AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) {
    // Shares the search with the const overload. Casting the const away is valid because this
    // overload is only called on a mixer that is not const.
    return const_cast<Parameter*>(std::as_const(*this).parameter(name));
}

const AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) const {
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
            spdlog::error("AUDIO: parameter '{}' of mixer '{}' cannot drive the unknown group '{}'", name,
                          this->name(), g);
        else
            bound.groups.push_back(index);
    }
    // Replacing also resets the value to the given default, so a level set earlier under this name
    // is lost.
    if (Parameter* existing = parameter(name))
        *existing = std::move(bound);
    else
        parameters_.push_back(std::move(bound));
    gains_.clear();
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
    Parameter* p = parameter(name);
    if (!p) {
        spdlog::error("AUDIO: mixer '{}' has no parameter '{}'", this->name(), name);
        return false;
    }
    // NaN from a broken slider or store value keeps the old value.
    if (!std::isnan(decibels))
        p->decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    gains_.clear();
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
    const Parameter* p = parameter(name);
    if (!p)
        return false;
    decibels = p->decibels;
    return true;
}

float AudioMixer::decibelsToGain(float decibels) {
    if (std::isnan(decibels) || decibels <= kMinDecibels)
        return 0.0f;
    // Decibels of amplitude, hence the division by 20: 0 gives 1, -20 gives 0.1 and 20 gives 10.
    // At -80 the formula would leave 0.0001, which is why the floor is handled above as true
    // silence.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::groupGain(std::string_view group) const {
    const int first = groupIndex(group);
    if (first < 0)
        return 1.0f;
    // Empty means out of date. The root is always there, so a computed list is never empty.
    if (gains_.empty()) {
        gains_.resize(groups_.size());
        for (std::size_t i = 0; i < groups_.size(); ++i) {
            float gain = 1.0f;
            // Climbs from the group to the root, multiplying in each parameter bound on the way.
            // With the root at -20 dB (0.1) and a child at -20 dB, the child's gain is 0.01. A
            // parameter bound to both a group and its parent counts twice, once at each level.
            for (int index = static_cast<int>(i); index >= 0;
                 index = groups_[static_cast<std::size_t>(index)].parent)
                for (const Parameter& p : parameters_)
                    if (std::find(p.groups.begin(), p.groups.end(), index) != p.groups.end())
                        gain *= decibelsToGain(p.decibels);
            gains_[i] = gain;
        }
    }
    return gains_[static_cast<std::size_t>(first)];
}

bool FieldTraits<AudioMixerRef>::read(const json& v, AudioMixerRef& out, const RefResolver&,
                                      std::string& err) {
    if (v.is_null())
        return out = {}, true;
    // Exactly one key is accepted, so a misspelt or extra key is an error instead of being
    // ignored. On each error out keeps its old value.
    if (!v.is_object() || v.size() != 1 || !v.contains("mixer") || !v["mixer"].is_string())
        return err = R"(expected {"mixer": name})", false;
    const std::string name = v["mixer"].get<std::string>();
    if (std::find(kEngineMixers.begin(), kEngineMixers.end(), name) == kEngineMixers.end()) {
        err = "unknown mixer '" + name + "' (the mixers are";
        for (std::string_view known : kEngineMixers)
            err += " \"" + std::string(known) + "\"";
        return err += ")", false;
    }
    out.name = name;
    return true;
}

// Mirrors read: an unset reference becomes null, which reads back as unset.
json FieldTraits<AudioMixerRef>::write(const AudioMixerRef& v) {
    if (v.name.empty())
        return nullptr;
    return {{"mixer", v.name}};
}

} // namespace platform
