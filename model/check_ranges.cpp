#include "model/check_ranges.h"

#include "model/param_table.h"

bool CheckRanges(const TModelParams& params, TMessageBox& box)
{
    // One message however many values are out of range; the order of the
    // tests cannot change the outcome, as none has a side effect.
    for (const TParamField& field : ParamFields) {
        if (OutOfRange(field, ParamValue(params, field))) {
            box.Show(MsgOutOfRange);
            return false;
        }
    }
    return true;
}
