/*
 * Runs a full simulation into memory sinks and returns either its log, converted to Windows-1250,
 * or its trajectory CSV, together with the text of any error that ended it.
 */
#include "cmdline/run_job.h"

#include "cmdline/trajectory_csv.h"
#include "frontend/error_box_text.h"
#include "frontend/windows1250.h"
#include "model/app_error.h"
#include "runs/memory_sinks.h"
#include "runs/runs.h"

TJobOutput RunJob(const TFieldTexts& fields, TRunFormat format)
{
    TMemoryLog log;
    TTrajectoryPoints points;
    TRecordingBox box;
    TJobOutput output;
    try {
        RunFull(fields, TRunPorts{log, points, box});
    } catch (const TAppError& error) {
        output.Error = ErrorBoxText(error.Message());
    }
    // A message the run put in the box takes the place of the thrown error's text.
    if (!box.Shown.empty()) output.Error = box.Shown.front();
    // Filled even after an error, with as much as the run produced.
    output.Bytes = format == TRunFormat::Csv ? points.Csv() : ToWindows1250(log.Text());
    return output;
}
