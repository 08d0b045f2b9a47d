#pragma once
// The barrel search of mission 2 (and, with its own ground, mission 7), played as a person searches:
// the barrels carry no marks, so the view is zoomed in until a barrel would show clearly, then swept
// over the territory the objective names, stretch by stretch, nearest unseen ground first; every
// barrel that shows on screen is tapped. The tip the game shows at the start is watched like the
// rest of the screen, and when the whole ground has been looked at with barrels still hidden (behind
// a house, under a tree), the hint is bought with an advert.

#include "autoplay/MissionPlayer.h"

#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

// A rectangle of the map, on the ground plane.
struct GroundArea {
    float xMin = 0.0f, xMax = 0.0f, zMin = 0.0f, zMax = 0.0f;
};

// The ground to be looked over, in square cells: which have been seen, and which to look at next.
class SweepGrid {
public:
    SweepGrid(const GroundArea& area, float cell);

    std::size_t size() const { return cells_.size(); }
    glm::vec3 centre(std::size_t i) const { return cells_[i].centre; }
    bool seen(std::size_t i) const { return cells_[i].seen; }
    // Marks each cell the test says is in view.
    template <class InView> void look(InView inView) {
        for (Cell& c : cells_)
            if (!c.seen && inView(c.centre))
                c.seen = true;
    }
    // A cell the view cannot be brought onto counts as looked at.
    void giveUp(std::size_t i) { cells_[i].seen = true; }
    // The unseen cell nearest to a ground point; nothing when every cell has been seen.
    std::optional<std::size_t> next(const glm::vec3& from) const;

private:
    struct Cell {
        glm::vec3 centre;
        bool seen = false;
    };
    std::vector<Cell> cells_;
};

// The drag (pixels, from mid-screen) that brings a point showing at `at` towards the middle of a
// screen of that size, kept short enough that the finger stays off the corners' controls. `at` may
// lie off the screen.
glm::vec2 dragTowards(glm::vec2 at, glm::vec2 screen);

class Mission2Player : public MissionPlayer {
public:
    struct Search {
        int mission = 2;
        std::string barrelName; // what every barrel's name holds
        GroundArea ground;      // the territory the objective names
    };
    Mission2Player();
    explicit Mission2Player(Search search);

    bool play(const Eyes& eyes, Hands& hands) override;

protected:
    std::optional<Move> planMove(const Eyes&) override { return std::nullopt; }

private:
    bool tapSeenBarrel(const Eyes& eyes, Hands& hands);
    bool buyHint(const Eyes& eyes, Hands& hands);
    void zoomIn(const Eyes& eyes, Hands& hands);
    // The test of a cell being close enough on screen to make a barrel out there.
    bool inView(const Eyes& eyes, const glm::vec3& ground) const;

    Search search_;
    std::string searching_; // the state of the search
    std::optional<SweepGrid> grid_;
    std::map<std::string, int> taps_; // taps given to each barrel seen
    bool zoomed_ = false;
    std::optional<std::size_t> goal_; // the cell the view is being brought onto
    int dragsToGoal_ = 0;
    glm::vec3 lastCentre_{0.0f}; // the ground mid-screen before the last drag
    double restUntil_ = 0.0;     // scene time before which the hands rest
    bool watching_ = false;      // an advert for the hint is being watched
    int hints_ = 0;              // hints asked for
    double hintAsked_ = -1.0;    // scene time the hint was last asked for
};

} // namespace autoplay
