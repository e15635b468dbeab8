/*
 * Fixed interface texts for the mechanism window and panel, as string views shared by both front
 * ends, plus one function that formats a settled motion's source with its belt speed.
 */
#pragma once
// The mechanism window's and panel's own texts, the same in both front ends.
#include <string>
#include <string_view>

inline constexpr std::string_view MechanismTitle = "Mechanizmus";
inline constexpr std::string_view PlayText = "Prehrať";
inline constexpr std::string_view PauseText = "Pozastaviť";
inline constexpr std::string_view SpeedLabel = "Rýchlosť:";
// Hint for the speed control, whose values are model seconds per real second.
inline constexpr std::string_view SpeedHint = "Sekúnd modelu za jednu sekundu.";
inline constexpr std::string_view LoopText = "Opakovať";
inline constexpr std::string_view StepSliderName = "Krok";
inline constexpr std::string_view SaveAnimationText = "Uložiť animáciu…";
inline constexpr std::string_view SaveAnimationCaption = "Uložiť animáciu";
inline constexpr std::string_view CopyFrameText = "Kopírovať obrázok";
inline constexpr std::string_view AnimationFileStem = "mechanizmus";
// Names the main window's last run as the track's source; a settled motion is named by
// SettledMotionSource instead.
inline constexpr std::string_view MainRunSource = "Posledný beh hlavného okna";
// "Ustálený pohyb pri v₀ = 10 m/s"
std::string SettledMotionSource(double speed);
inline constexpr std::string_view NoRunText = "Zatiaľ nič na prehranie: stlačte „Vykresli“ alebo „Krokuj“.";
