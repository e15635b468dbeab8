#pragma once
// The window started with the keys of an exercise (oscilator
// --TransportVelocity 24): by the link's rule (frontend/exercise_values.h),
// the fields take the values they can, the analysis window its inputs and
// mode once it opens, and one notice names what is not taken. Started
// without keys, nothing here touches the window.
#include <QWidget>

#include "frontend/exercise_values.h"

class TAnalysisWindow;

// Puts the exercise's taken field texts into the fields of `client` (found
// by their control names) and shows the notice over `window`.
void ApplyExerciseToWindow(const TExercise& exercise, QWidget& client, QWidget& window);

// Puts the exercise's taken sweep inputs and mode into the analysis window.
void ApplyExerciseToAnalysis(const TExercise& exercise, TAnalysisWindow& analysis);
