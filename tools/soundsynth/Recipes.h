#pragma once
// Every sound the game plays, one function each. Each returns raw samples; the catalogue finishes
// them (DC, fades, level). Loop recipes return exactly one loop.

#include "Dsp.h"

namespace soundsynth {

// Guns, rockets, flares and the falling bomb.
Buffer bombaPadaet();
Buffer bulletShoot();
Buffer bulletShoot2();
Buffer puskRaketi();
Buffer teploZashita();

// Explosions, the tank cannon and things breaking.
Buffer megaVzriv();
Buffer vzrivBig1();
Buffer vzrivSmall1();
Buffer tankShoot();
Buffer shlagbaumDestroy();
Buffer vzrivStarogoDoma();

// Engines and machines.
Buffer isrebPolet();
Buffer istrFwd();
Buffer planePike();
Buffer playerAirplaneForward();
Buffer playerAirplaneStart();
Buffer propellerIntroAnim1();
Buffer tankMotor();
Buffer tankTurretMove();

// Siren, lightning and the menu click.
Buffer sirenaAirport();
Buffer electro1();
Buffer zatvor();

// Music loops.
Buffer musicMenu();
Buffer musicBattle();
Buffer musicCompleted();
Buffer musicFailed();

} // namespace soundsynth
