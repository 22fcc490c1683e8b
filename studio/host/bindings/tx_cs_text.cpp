// cs.typeText, cs.hotkey and cs.wheel.
#include "held_input.h"
#include "tavix.h"
#include "tx_cs.h"

namespace vantor {

bool TX_cs::typeText(const QString& text, int delayMs)
{
    bool typed = false;
    // Typing lifts held modifiers only for the while: what the run holds stays held.
    HeldInput::instance().neutral(
        [&] { typed = TX_keys_typeText(text.toUtf8().constData(), delayMs); });
    return typed;
}

bool TX_cs::hotkey(const QString& combination)
{
    // Every key goes down and up again. A key the run held before is up
    // afterwards; the release at the run's end then only repeats its up.
    bool pressed = false;
    HeldInput::instance().neutral(
        [&] { pressed = TX_keys_hotkey(combination.toUtf8().constData()); });
    return pressed;
}

void TX_cs::wheel(int steps)
{
    HeldInput::instance().neutral([&] { TX_wheel_turn(steps); });
}

void TX_cs::wheel(int steps, int x, int y)
{
    HeldInput::instance().neutral([&] { TX_wheel_turnAt(steps, x, y); });
}

}  // namespace vantor
