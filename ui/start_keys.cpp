#include "ui/start_keys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>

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

// The analysis names its inputs, the map's, and its choices by their keys.
void ApplyExerciseToAnalysis(const TExercise& exercise, TAnalysisWindow& analysis)
{
    for (const TExerciseKey* key : exercise.Taken) {
        switch (key->Kind) {
        case TExerciseKeyKind::Field: break;
        case TExerciseKeyKind::SweepInput:
        case TExerciseKeyKind::MapInput:
            if (auto* input = analysis.findChild<QLineEdit*>(QtText(key->Name)))
                input->setText(QtText(key->Kind == TExerciseKeyKind::MapInput ? exercise.MapTexts[key->Index]
                                                                              : exercise.SweepTexts[key->Index]));
            break;
        case TExerciseKeyKind::SweepMode:
        case TExerciseKeyKind::MapParam:
            if (auto* choice = analysis.findChild<QComboBox*>(QtText(key->Name)))
                choice->setCurrentIndex(key->Kind == TExerciseKeyKind::SweepMode ? exercise.SweepMode : exercise.MapParam);
            break;
        case TExerciseKeyKind::SweepView:
            if (auto* view = analysis.findChild<QTabBar*>(QtText(key->Name))) view->setCurrentIndex(exercise.SweepView);
            break;
        }
    }
}
