#include "ui/start_keys.h"

#include <QComboBox>
#include <QLineEdit>

#include "frontend/exercise_notice.h"
#include "ui/analysis_window.h"
#include "ui/qt_text.h"
#include "ui/start_notice.h"

void ApplyExerciseToWindow(const TExercise& exercise, QWidget& client, QWidget& window)
{
    for (const TExerciseKey* key : exercise.Taken) {
        if (key->Kind != TExerciseKeyKind::Field) continue;
        auto* field = client.findChild<QLineEdit*>(QtText(ParamFields[key->Index].Control));
        if (field) field->setText(QtText(exercise.Fields[key->Index]));
    }
    ShowStartNotice(StartNoticeLines(exercise), window);
}

// The analysis names its inputs and its mode by their keys.
void ApplyExerciseToAnalysis(const TExercise& exercise, TAnalysisWindow& analysis)
{
    for (const TExerciseKey* key : exercise.Taken) {
        if (key->Kind == TExerciseKeyKind::SweepInput) {
            if (auto* input = analysis.findChild<QLineEdit*>(QtText(key->Name)))
                input->setText(QtText(exercise.SweepTexts[key->Index]));
        } else if (key->Kind == TExerciseKeyKind::SweepMode) {
            if (auto* mode = analysis.findChild<QComboBox*>(QtText(key->Name))) mode->setCurrentIndex(exercise.SweepMode);
        }
    }
}
