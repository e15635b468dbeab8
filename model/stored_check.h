#pragma once
// How the right-hand side and the step treat the values they store. The runs
// check each one, so a value beyond the double range ends the run at the step
// where it happens; the sweep's lanes check nothing and look at their states
// after the last step (sweep/lanes.cpp says why that finds the same faults).
#include "model/app_error.h"

struct TCheckEachValue {
    static double Stored(double value) { return ::Stored(value); }
};

struct TCheckNothing {
    template <class T>
    static T Stored(T value)
    {
        return value;
    }
};
