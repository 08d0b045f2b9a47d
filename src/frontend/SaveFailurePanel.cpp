/*
 * Polls the settings store and shows one message for a save failure not yet told. update marks the
 * failure as told in the store before it writes the texts, so the next frames return early and a
 * closed panel stays closed. reasonFor builds the message from a row of the reason table and a
 * fixed closing text, in the language read once in start.
 */
#include "frontend/SaveFailurePanel.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

#include <array>
#include <spdlog/spdlog.h>
#include <string_view>

namespace frontend {

namespace {

using Problem = platform::SettingsStore::SaveProblem;

struct ReasonText {
    Problem problem;
    std::string_view russian;
    std::string_view english;
};

// What went wrong, as a player can act on it; Other stands for every problem not named.
constexpr std::array<ReasonText, 5> kReasons{{
    {Problem::DiskFull, "На диске закончилось место.", "The disk is full."},
    {Problem::ReadOnly, "Файл сохранения защищён от записи.", "The save file cannot be written to."},
    {Problem::Busy, "Файл сохранения занят другой программой.", "Another program is holding the save file."},
    {Problem::IoError, "Диск сообщил об ошибке записи.", "The disk reported a write error."},
    {Problem::Other, "Файл сохранения не удалось записать.", "The save file could not be written."},
}};

// Both closing texts begin with a space, because reasonFor appends them straight to the reason.
constexpr std::string_view kKeptRussian =
    " Можно играть дальше: изменения хранятся в памяти и будут сохранены, как только это станет возможно. "
    "Если закрыть игру раньше, они пропадут.";
constexpr std::string_view kKeptEnglish =
    " You can play on: your changes are kept in memory and saved as soon as that works again. If the "
    "game is closed before then, they are lost.";

} // namespace

std::string SaveFailurePanel::reasonFor(Problem problem, GameLanguage language) {
    // Starts on the last row, so Other must stay last: a problem without a row of its own gets
    // that text.
    const ReasonText* row = &kReasons.back();
    for (const ReasonText& r : kReasons)
        if (r.problem == problem)
            row = &r;
    const bool english = language == GameLanguage::ENG;
    return std::string(english ? row->english : row->russian) +
           std::string(english ? kKeptEnglish : kKeptRussian);
}

void SaveFailurePanel::start() {
    gameLanguage = deviceLanguage(engine());
}

void SaveFailurePanel::update() {
    platform::SettingsStore* store = engine().store();
    // The null test stands first because the other two conditions go through the pointer.
    if (store == nullptr || !store->saveFailing() || store->saveStatus().told)
        return;
    // Marked even when panel is unset, so the warnings below are not logged again every frame.
    store->markFailureTold();
    const platform::SettingsStore::SaveStatus& status = store->saveStatus();
    spdlog::warn("SAVE: progress cannot be saved ({}); the player is told", status.detail);
    if (reasonText)
        reasonText->text = reasonFor(status.problem, gameLanguage);
    if (detailText)
        detailText->text = store->databasePath().string() + ": " + status.detail;
    if (panel)
        panel->setActive(true);
    else
        spdlog::warn("CONTENT: {}: panel is not set", typeName);
}

void SaveFailurePanel::closeSaveFailurePanel() {
    if (panel)
        panel->setActive(false);
}

} // namespace frontend
