// Every scene of the build speaks the device's language: loaded with the real content on a Russian
// and on an English device and left to start, no label of any panel (shown or hidden) holds a Latin
// word on the Russian screen or a Cyrillic one on the English screen. The battle's English table
// names only labels the scene has, and writes them only on an English device.

#include "frontend/translateLevel1.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "services/AdSimulator.h"
#include "support/TestWorld.h"
#include "turns/TurnTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::SceneObject;

// Names the game keeps in every language: the title's two words, the squadron's and the enemy
// squad's names as the story spells them, the studio in the credits, and the OK of a prompt.
const std::set<std::string, std::less<>> kKeptNames = {"WING",      "STORM",   "Ironwing",
                                                       "Wingstorm", "Skyturn", "OK"};

bool isLatinLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Words of Latin letters in a UTF-8 text (digits and signs end a word).
std::vector<std::string> latinWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (isLatinLetter(c)) {
            word += c;
            continue;
        }
        if (!word.empty())
            words.push_back(word);
        word.clear();
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Cyrillic letters are U+0400..U+04FF: two UTF-8 bytes, the first 0xD0..0xD3.
bool hasCyrillic(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD0 && b <= 0xD3;
    });
}

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const platform::Transform* p = o.transform().parent(); p; p = p->parent())
        path = p->object().name() + "/" + path;
    return path;
}

bool underAdvertCard(const SceneObject& o) {
    // The advert simulator's card stands for another company's advert, not for a screen of ours.
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().name() == services::kAdvertCardName)
            return true;
    return false;
}

struct Loaded {
    Loaded(const std::string& scene, const std::string& language) {
        turns::registerTurnTypes();
        world.store();
        world.engine->device().setSystemLanguage(language);
        std::vector<std::string> errors;
        loaded = world.engine->loadSceneNow(scene, errors);
        for (const std::string& e : errors)
            ADD_FAILURE() << scene << ": " << e;
        world.run(0.1); // every start has run, the battle is in its first mission's briefing
    }

    // Every label of the scene, hidden ones too, by object path.
    std::map<std::string, std::string> labels() const {
        std::map<std::string, std::string> out;
        for (const auto& o : world.engine->scene().objects())
            if (const auto* text = o->getComponent<platform::Text>(); text && !underAdvertCard(*o))
                out[pathOf(*o)] = text->text;
        return out;
    }

    testing_support::TestWorld world;
    bool loaded = false;
};

TEST(LabelLanguageTest, EveryLabelOfEverySceneSpeaksTheDevicesLanguage) {
    const std::vector<std::string> scenes = platform::Engine::Options{}.buildList;
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
        for (const std::string language : {"ru", "en"}) {
            SCOPED_TRACE(scene + " in " + language);
            Loaded run(scene, language);
            ASSERT_TRUE(run.loaded);
            const std::string shown = run.world.engine->activeSceneName();
            for (const auto& [path, text] : run.labels()) {
                if (language == "en") {
                    EXPECT_FALSE(hasCyrillic(text)) << shown << ": " << path << " shows \"" << text << "\"";
                    continue;
                }
                for (const std::string& word : latinWords(text))
                    EXPECT_TRUE(kKeptNames.count(word))
                        << shown << ": " << path << " shows \"" << text << "\" (\"" << word << "\")";
            }
        }
}

TEST(LabelLanguageTest, TheBattleTableNamesOneLabelEachAndWritesItOnlyInEnglish) {
    Loaded russian("Level1", "ru");
    Loaded english("Level1", "en");
    ASSERT_TRUE(russian.loaded && english.loaded);
    std::set<std::string_view> seen;
    for (const frontend::LabelText& entry : frontend::translateLevel1::englishTexts()) {
        SCOPED_TRACE(std::string(entry.label));
        EXPECT_TRUE(seen.insert(entry.label).second) << "named twice in the table";
        // Exactly one object of the name, so a lookup by name cannot land on another label.
        const auto named = english.world.scene().findAll(
            [&](const SceneObject& o) { return o.name() == entry.label; }, true);
        ASSERT_EQ(named.size(), 1u) << "objects named so in Level1";
        const auto* text = named[0]->getComponent<platform::Text>();
        ASSERT_NE(text, nullptr) << "not a label";
        EXPECT_EQ(text->text, entry.english);
        const auto ru = russian.world.scene().findIncludingInactive(entry.label);
        ASSERT_TRUE(ru);
        EXPECT_NE(ru->getComponent<platform::Text>()->text, entry.english)
            << "the Russian screen was written";
    }
    EXPECT_FALSE(english.world.log.contains("translateLevel1: no label"));
}

} // namespace
