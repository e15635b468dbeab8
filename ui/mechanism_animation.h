#pragma once
// The animated GIF of what the mechanism plays ("Uložiť animáciu…"): its
// frames drawn without smoothing in the picture's own colours, at the
// picture's size (at most 640 pixels wide), 25 a second of model time at the
// chosen speed.
#include <string>

#include "scene/mechanism_track.h"

std::string MechanismGif(const TMechanismTrack& track, double speed);
