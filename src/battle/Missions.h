#pragma once
// What the missions share: each mission's handlers are in its own file (Mission1.cpp ...), their
// common steps, the objective texts and the completion table (Missions.cpp) are declared here. A
// new mission adds its file, its register function below and one line in DispatchTable.cpp.

#include "battle/GameStatus.h"
#include "battle/Scene1Manager.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace battle {

class DispatchTable;

// Fill the director's slots for one mission's states (intro, play, completion).
void registerMission1Handlers(DispatchTable& table);
void registerMission2Handlers(DispatchTable& table);
void registerMission3Handlers(DispatchTable& table);
void registerMission4Handlers(DispatchTable& table);
void registerMission5Handlers(DispatchTable& table);
void registerMission6Handlers(DispatchTable& table);
void registerMission7Handlers(DispatchTable& table);
void registerMission8Handlers(DispatchTable& table);
void registerMission9Handlers(DispatchTable& table);
void registerMission10Handlers(DispatchTable& table);

inline constexpr float kEffectSeconds = 7.0f; // s before an explosion copy is cleared away

// Music slots of the scene's list (music[k]).
inline constexpr std::size_t kMusicIntro = 1, kMusicCompleted = 2, kMusicBarrels = 4, kMusicTanks = 5,
                             kMusicAirport = 6, kMusicRocket = 7;

// ---- objective texts, in both languages, after the player's rank -------------------------------------

inline constexpr std::string_view kM1Russian =
    ", разведка обнаружила на нашей территории вражеский военный джип. Необходимо его уничтожить, пока он "
    "не натворил бед.\n\nУничтожьте вражеский военный джип";
inline constexpr std::string_view kM1English =
    ", our intelligence found an enemy military jeep on our territory. It is necessary to destroy him "
    "before he does trouble.\r\n\r\nDestroy the enemy military jeep";
inline constexpr std::string_view kM2Russian =
    ", враг разбросал по нашей территории бочки с ядом и химикатами. Они отравляют окружающую среду и "
    "заражают местное население.\n\nНайдите и уничтожьте бочки с ядом, нажав на них пальцем";
inline constexpr std::string_view kM2English =
    ", the enemy scattered barrels of poison and chemicals across our territory. They poison the "
    "environment and infect the local population.\r\n\r\nFind and destroy poison barrels by tapping them "
    "with your finger";
inline constexpr std::string_view kM3Russian =
    ", на нашей территории обнаружены 2 вражеских танка. Они намериваются уничтожить гражданские "
    "здания.\r\n\r\nУничтожьте вражеские танки";
inline constexpr std::string_view kM3English =
    ", two enemy tanks were found on our territory. They intend to "
    "destroy civilian buildings.\r\n\r\n\r\nDestroy enemy tanks";
inline constexpr std::string_view kM4Russian =
    ", обнаружены быстро приближающиеся воздушные и наземные вражеские "
    "цели.\r\n\r\nОтбейте атаку на наш аэродром";
inline constexpr std::string_view kM4English = ", rapidly approaching air and ground enemy targets were "
                                               "detected.\r\n\r\nRepel the attack on our airfield";
inline constexpr std::string_view kM5Russian =
    ", необходимо прорвать оборону ущелья, которое является воротами на "
    "вражескую территорию.\r\n\r\nУничтожьте вражеский корабль и три самолета";
inline constexpr std::string_view kM5English =
    ", it is necessary to break through the defenses of the gorge, which is "
    "the gate to enemy territory.\r\n\r\nDestroy an enemy ship and three "
    "planes";
inline constexpr std::string_view kM5Russian2 =
    "Вражескими самолетами управляет Искусственный Интеллект. У них прочная броня. Ее не пробить пулеметом "
    "или электричеством. Ваши самолеты оборудованы ракетами, которые наводятся на тепловой след позади "
    "вражеского самолета. Пересеките своим самолетом тепловой след от вражеского самолета";
inline constexpr std::string_view kM5English2 =
    "Artificial Intelligence controls enemy planes. They have strong armor. It cannot be pierced by a "
    "machine gun or electricity. Your aircraft are equipped with missiles that target the heat trail behind "
    "the enemy planes. Cross the heat trail of an enemy planes with your aircraft";

inline constexpr std::string_view kM6Russian =
    ", на вражеской территории замечено движение колонны танков, которую враг прекрывает с воздуха. Не "
    "дайте танкам добраться до туннеля на нашу территорию.\r\n\r\nУничтожьте все вражеские танки и самолеты";
inline constexpr std::string_view kM6English =
    ", a convoy of tanks was discovered in enemy territory. It is being protected by enemy planes from the "
    "air. Don't let the tanks reach the tunnel to our territory.\r\n\r\nDestroy all enemy tanks and planes";
inline constexpr std::string_view kM7Russian =
    ", враг разбросал на своей территории бочки с ядом и химикатами. Они отравляют окружающую среду и "
    "заражают все вокруг.\n\nНайдите и уничтожьте бочки с ядом, нажав на них пальцем";
inline constexpr std::string_view kM7English =
    ", the enemy scattered barrels of poison and chemicals on their territory. They poison the environment "
    "and infect everything around.\r\nFind and destroy poison barrels by tapping them with your finger";
inline constexpr std::string_view kM8Russian =
    ", разведка территории обнаружила вражеский химический завод. Он производит яды, химикаты и наркотики, "
    "которыми враг отравляет местное население. Взорвите взрывоопасные желтые бочки, расположенные на "
    "территории завода\r\n\r\nУничтожьте химический завод";
inline constexpr std::string_view kM8English =
    ", reconnaissance of the territory discovered an enemy chemical plant. It produces poisons, chemicals "
    "and toxins with which the enemy poisons the local population. Blow up the explosive yellow barrels "
    "located on the territory of the factory\r\n\r\nDestroy the chemical plant";
inline constexpr std::string_view kM9Russian =
    ", враг бросил на защиту своей базы опытных летчиков из офицерского состава на вертолетах\r\n\r\n"
    "Уничтожьте 4 вертолета";
inline constexpr std::string_view kM9English =
    ", the enemy sent experienced pilots from the officers in helicopters to defend their base\r\n\r\n"
    "Destroy 4 helicopters";
inline constexpr std::string_view kM10Russian =
    ", необходимо забрать координаты вражеской базы своим самолетом и доставить их до взлетной полосы "
    "Вашего аэропорта\r\n\r\nОсторожно, враг бросил на защиту своей базы элитных летчиков генералов";
inline constexpr std::string_view kM10English =
    ", you need to pick up the coordinates of the enemy base with your plane and deliver them to the runway "
    "of your airport\r\n\r\nCaution, the dictator sent elite commanders as pilots to defend his base";

struct DroneAt {
    platform::Ref<platform::SceneObject> Scene1Manager::*drone; // the template
    float x, z;                                                 // world position at drone height, m
};

// What a mission's completion shows and pays.
struct Completion {
    int mission;                                                // 1 to 10
    platform::Ref<platform::SceneObject> Scene1Manager::*panel; // its completion panel
    platform::Ref<platform::Image> Scene1Manager::*money;       // the four bonus marks
    platform::Ref<platform::Text> Scene1Manager::*moneyText;
    platform::Ref<platform::Image> Scene1Manager::*score;
    platform::Ref<platform::Text> Scene1Manager::*scoreText;
    bool (*bonus)(const Scene1Manager&); // the mission's bonus condition
    bool keepsPanel;                     // mission 4's panel stays shown through the advert and reload
    GameStatus continueState;            // written by the Begin
};

// Stops the director's music player, gives it music[k] and plays it.
void playMusic(Scene1Manager& m, std::size_t k);
void addPlayerPlane2(Scene1Manager& m);
// A player plane's own lamp (its child "PointLight"): on for the night, off by day.
void setPlaneLight(const platform::Ref<platform::SceneObject>& plane, bool on);
// Missions 6 to 10 play beyond the gorge: the free camera may pan to x = 800 and the half-scene
// barrier is gone (mission 7 stops there).
void openFarSide(Scene1Manager& m);
// The rest of the far side's set-up for missions 6, 8, 9 and 10: both planes in play, the town's hit
// counts reset, both barriers shown broken, no boat, no plane chosen yet.
void farSideSetUp(Scene1Manager& m);
// An earlier mission already broke the barrier: the intro shows it broken.
void breakBarrier(Scene1Manager& m, const platform::Ref<platform::SceneObject>& barrier,
                  const platform::Ref<platform::SceneObject>& culprit);
// The animator of that object plays the state from its first frame.
void playFromStart(const platform::Ref<platform::SceneObject>& o, std::string_view state);
// Back to the first frame, as if the clip had never played.
void rewind(const platform::Ref<platform::SceneObject>& o);
// Copies of the drone templates at those points, upright.
void spawnDrones(Scene1Manager& m, std::initializer_list<DroneAt> drones);
// The rank followed by a mission's text; with no rank yet, the text alone, capitalised.
std::string objectiveText(const std::string& rank, std::string_view text);
// The intro camera shows the objective: the rank, then the mission's text in the game's language.
void objectivePanel(Scene1Manager& m, const platform::Ref<platform::SceneObject>& panel,
                    const platform::Ref<platform::Text>& label, std::string_view russian,
                    std::string_view english);
void hideControls(Scene1Manager& m);
void destroyAllTagged(Scene1Manager& m, std::string_view tag);
// A call that belongs to a part of the airport defence that may not be in the game yet: scheduled
// when the director has it, otherwise named once in the log.
void later(Scene1Manager& m, std::string_view operation, float delaySeconds);
bool onePlaneOnly(const Scene1Manager& m);
// Music 2, the bonus marks, the panel; the bonus is decided here, once.
void completionBegin(Scene1Manager& m, const Completion& c);
// The reward, the bonus flag, the next mission stored, then the reload through an advert.
void completionEnd(Scene1Manager& m, const Completion& c);
// The reward, the bonus flag and the stored progress of completionEnd, once per scene: false when
// they were paid already.
bool payCompletion(Scene1Manager& m, const Completion& c);
const Completion& completionOf(int mission);
// ---- the barrel searches of missions 2 and 7 (Mission2.cpp) ----------------------------------------

inline constexpr float kBarrelTipDelay = 3.0f; // s from the search's start to the barrel tip

// One search: the player taps the barrels on the clock; each found is 50 score. The states are the
// search's Begin, Continue and End and the completion's Begin and End.
struct BarrelSearch {
    int mission;
    std::string_view namePart;                         // what a barrel's name contains
    Scene1Manager::ObjectList Scene1Manager::*barrels; // still to find
    int Scene1Manager::*total;                         // how many there were
    GameStatus begin, searching, allFound, completedBegin, completedEnd;
};
extern const BarrelSearch kMission2Search;
// Nobody on the map but the barrels (no planes, ground units or plane panel); the total, and the
// counter at "0/total".
void prepareBarrelSearch(Scene1Manager& m, const BarrelSearch& s);
// The search's and the completion's handlers; `s` must live as long as the table.
void addBarrelSearchHandlers(DispatchTable& table, const BarrelSearch& s);
// vCamM2B1 shows that barrel; 3 s later the free camera is back. `tip` names the caller in the log.
void showBarrelTip(Scene1Manager& m, const platform::Ref<platform::SceneObject>& barrel,
                   std::string_view tip);

// The orbit's focus: what the last hit showed, else the mission's own object.
platform::Ref<platform::SceneObject> focusOr(const Scene1Manager& m,
                                             const platform::Ref<platform::SceneObject>& fallback);

} // namespace battle
