#include "autoplay/MissionPlayer.h"

namespace autoplay {

const char* weaponButton(Weapon weapon) {
    switch (weapon) {
    case Weapon::Bomb:
        return "buttonBombThrower";
    case Weapon::Bullets:
        return "buttonBulletsShoot";
    case Weapon::Lightning:
        return "buttonLightningShoot";
    case Weapon::None:
        break;
    }
    return "";
}

bool MissionPlayer::play(const Eyes& eyes, Hands& hands) {
    const std::string state = eyes.state();
    if (state == "PLAYER_CHOOSING_PLANE_Continue") {
        if (step_ != Step::Choose || !move_) {
            move_ = planMove(eyes);
            step_ = Step::Choose;
            if (!move_)
                return false;
            counted_ = false;
        }
        // A plane off screen is brought into view first, as a person scrolls to it.
        if (!eyes.find(move_->plane))
            return false;
        hands.pan(move_->plane);
        hands.tap(move_->plane, 0.2);
        step_ = Step::Steer;
        return true;
    }
    // Every frame of the enemy's turn, not only its first: a rocket homes in seconds later.
    if (state.starts_with("ENEMY_")) {
        step_ = Step::Choose;
        move_.reset();
        return inEnemyTurn(eyes, hands);
    }
    if (!move_)
        return false;
    if (state == "PLAYER_SLIDERROTATE_MOVE_Begin" && step_ == Step::Steer) {
        // A turn counts once its plane is picked: the choosing state outlasts the tap by a frame,
        // and the plan made on it is made again.
        if (!counted_) {
            counted_ = true;
            ++turns_;
        }
        if (move_->fireFirst != Weapon::None) {
            hands.click(weaponButton(move_->fireFirst));
            move_->fireFirst = Weapon::None; // the turn comes back here once the shot is done
            return true;
        }
        hands.slider("sliderRotate", move_->rotate);
        step_ = Step::Thrust;
        return true;
    }
    if (state == "PLAYER_SLIDERMOVE_MOVE_Begin" && step_ == Step::Thrust) {
        if (move_->fireTurned != Weapon::None) {
            hands.click(weaponButton(move_->fireTurned));
            move_->fireTurned = Weapon::None;
            return true;
        }
        hands.slider("sliderMove", move_->thrust);
        step_ = Step::Flying;
        return true;
    }
    if (state == "PLAYER_PLANE_MOVE_Continue")
        return whileFlying(eyes, hands);
    return false;
}

bool MissionPlayer::whileFlying(const Eyes&, Hands&) {
    return false;
}

bool MissionPlayer::inEnemyTurn(const Eyes&, Hands&) {
    return false;
}

} // namespace autoplay
