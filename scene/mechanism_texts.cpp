/*
 * Builds the only mechanism text that carries a number: the settled motion's belt speed.
 */
#include "scene/mechanism_texts.h"

#include "runs/number_text.h"

std::string SettledMotionSource(double speed) { return "Ustálený pohyb pri v₀ = " + NumberText(speed) + " m/s"; }
