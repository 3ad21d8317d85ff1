#pragma once

#include "tools/synth/Signal.h"

namespace synth {

// Short sound effects, each finished and mastered.
Signal effectButton();        // menu button: two quick rising blips
Signal effectClose();         // closing: two quick falling blips
Signal effectTick();          // carousel snap: a tiny wooden tick
Signal effectCoinBlip();      // classic two-note coin
Signal effectMove();          // lane change: a short airy swish
Signal effectDamage();        // hit: a dropping buzz with a thud
Signal effectDie();           // a long wobbling fall
Signal effectRewarded();      // station reached: a bright chime arpeggio
Signal effectPayDing();       // a short "ching"
Signal effectLevelUp();       // a rising fanfare with a held chord
Signal effectMagnet();         // coin magnet: a warbling sweep upwards
Signal effectMultiplier();     // score multiplier: two bright chords, the second higher
Signal effectCoinChime();     // coin pickup: two bell-like notes
Signal effectCorrect();       // the "ding-dong" of a right answer
Signal effectBounce();        // a soft "poyo" bounce
Signal effectSparkle();       // a rising shimmer
Signal effectCashRegister();  // keys, drawer, bell and coins
Signal effectCoins();         // a handful of coins
Signal effectImpact();        // a heavy, low impact
Signal effectUnlock();        // a latch, then a brass fanfare
Signal effectPowerUp();       // a fast arpeggio over two octaves
Signal effectExplosion();     // a noise burst over a low rumble
Signal effectSelect();        // a quick selection blip
Signal effectJump();          // a whoosh with a springy rise
Signal effectTrainBell();     // the two-tone station chime
Signal effectCountdown();     // a countdown number: one short beep
Signal effectCountdownGo();   // "GO!": the beep an octave up, held
Signal effectNearMiss();      // passing close: a quick rising whoosh and a ding
Signal effectRailRun();       // the train running: a low rumble with the beat of the rail joints, looped

}  // namespace synth
